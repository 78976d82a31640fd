#include "platform/text/freetype/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

namespace platform {

namespace {

struct ConfigCloser {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
struct PatternCloser {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using ConfigHandle = std::unique_ptr<FcConfig, ConfigCloser>;
using PatternHandle = std::unique_ptr<FcPattern, PatternCloser>;

const FcChar8* fcText(const std::string& text) {
    return reinterpret_cast<const FcChar8*>(text.c_str());
}

// Weights of the logical font record run from 100 to 900 like OpenType's; 0 means normal.
int fontconfigWeight(int weight) {
    constexpr int normalWeight = 400;
    return FcWeightFromOpenType(weight > 0 ? weight : normalWeight);
}

// The family names that the request itself stands for: the name asked for and what the
// configuration binds to it strongly (same-metric aliases). Weakly bound names are the
// generic fallbacks that every request ends in.
std::vector<std::string> acceptableFamilies(FcPattern* substituted) {
    std::vector<std::string> families;
    FcValue value;
    FcValueBinding binding;
    for (int i = 0; FcPatternGetWithBinding(substituted, FC_FAMILY, i, &value, &binding) == FcResultMatch;
         ++i) {
        if (value.type == FcTypeString && binding == FcValueBindingStrong)
            families.emplace_back(reinterpret_cast<const char*>(value.u.s));
    }
    return families;
}

std::optional<std::string> acceptedFamily(FcPattern* match, const std::vector<std::string>& acceptable) {
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
        for (const auto& wanted : acceptable) {
            if (FcStrCmpIgnoreCase(family, fcText(wanted)) == 0)
                return std::string(reinterpret_cast<const char*>(family));
        }
    }
    return std::nullopt;
}

class CFontDirectory {
public:
    std::optional<FontFile> find(const std::string& faceName, int weight, bool italic) {
        const std::lock_guard guard(lock);
        const auto key = std::make_tuple(faceName, weight, italic);
        if (const auto known = answers.find(key); known != answers.end())
            return known->second;
        auto answer = lookUp(faceName, weight, italic);
        answers.emplace(key, answer);
        return answer;
    }

private:
    std::optional<FontFile> lookUp(const std::string& faceName, int weight, bool italic) {
        if (!config || faceName.empty())
            return std::nullopt;
        PatternHandle request(FcPatternCreate());
        if (!request)
            return std::nullopt;
        FcPatternAddString(request.get(), FC_FAMILY, fcText(faceName));
        FcPatternAddInteger(request.get(), FC_WEIGHT, fontconfigWeight(weight));
        FcPatternAddInteger(request.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(request.get(), FC_SCALABLE, FcTrue);
        if (!FcConfigSubstitute(config.get(), request.get(), FcMatchPattern))
            return std::nullopt;
        FcDefaultSubstitute(request.get());

        FcResult result = FcResultNoMatch;
        PatternHandle match(FcFontMatch(config.get(), request.get(), &result));
        if (!match || result != FcResultMatch)
            return std::nullopt;
        auto family = acceptedFamily(match.get(), acceptableFamilies(request.get()));
        FcChar8* path = nullptr;
        int index = 0;
        if (!family || FcPatternGetString(match.get(), FC_FILE, 0, &path) != FcResultMatch)
            return std::nullopt;
        FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
        return FontFile{reinterpret_cast<const char*>(path), index, std::move(*family)};
    }

    std::mutex lock;
    ConfigHandle config{FcInitLoadConfigAndFonts()};
    std::map<std::tuple<std::string, int, bool>, std::optional<FontFile>> answers;
};

} // namespace

std::optional<FontFile> locateFont(const std::string& faceName, int weight, bool italic) {
    static CFontDirectory directory;
    return directory.find(faceName, weight, italic);
}

} // namespace platform
