#pragma once

#include <map>
#include <string>
#include <string_view>

// The named properties of one window: one pointer per name, as setProp,
// getProp and removeProp keep them.
namespace platform {

class CWindowProperties {
public:
    void set(std::string_view name, void* value) { values[std::string(name)] = value; }
    // Null when absent.
    void* get(std::string_view name) const {
        const auto found = values.find(name);
        return found == values.end() ? nullptr : found->second;
    }
    // The removed value, null when there was none.
    void* remove(std::string_view name) {
        const auto found = values.find(name);
        if (found == values.end()) {
            return nullptr;
        }
        void* value = found->second;
        values.erase(found);
        return value;
    }

private:
    std::map<std::string, void*, std::less<>> values;
};

} // namespace platform
