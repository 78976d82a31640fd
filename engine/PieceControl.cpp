#include "engine/PlayField.h"

namespace {

// Column offsets tried, in order, when a rotation meets something. The -2 serves the upright
// I piece at the right wall, which lies in the second column of its box; +2 is never needed.
constexpr std::int32_t RotationKicks[] = {0, 1, -1, -2};

// Before the first reset the grid has no walls or floor, so searches for the next obstacle are
// cut off after a grid's width or height; with walls and floor they always end sooner.
constexpr std::int32_t MaxSlideSteps = CPlayField::GridCols;
constexpr std::int32_t MaxFallSteps = CPlayField::GridRows;

} // namespace

bool CPlayField::collides(std::int32_t dx, std::int32_t dy, std::int32_t rot) {
    return testOrStamp(dx, dy, rot, ProbeMode::Test, 0);
}

void CPlayField::stamp(std::int32_t dx, std::int32_t dy, std::int32_t rot, std::uint32_t value) {
    testOrStamp(dx, dy, rot, ProbeMode::Stamp, value);
}

// Rows the piece can still fall from column offset dx: the smallest d whose next row collides.
std::int32_t CPlayField::landingDistance(std::int32_t dx, std::int32_t rot) {
    std::int32_t d = 0;
    while (d < MaxFallSteps && !collides(dx, d + 1, rot)) {
        ++d;
    }
    return d;
}

void CPlayField::applyPending() {
    // Erase the shadow, then the piece, exactly where the previous call wrote them.
    stamp(0, landingDistance(0, rotation), rotation, 0);
    stamp(0, 0, rotation, 0);

    x += pendingDx;
    y += pendingDy;
    rotation = pendingRotation;
    pendingDx = 0;
    pendingDy = 0;

    // Shadow first, so that a resting piece shows itself where the two overlap.
    const std::uint32_t colour = static_cast<std::uint32_t>(piece + 1);
    stamp(0, landingDistance(0, rotation), rotation, colour | CellShadow);
    stamp(0, 0, rotation, colour);
}

bool CPlayField::command(FieldCommand c) {
    // A held drop key must not act on a piece that has just come to rest or just appeared.
    if (dropGuard && (c == FieldCommand::SoftDrop || c == FieldCommand::HardDrop)) {
        return false;
    }
    dropGuard = false;

    // Every test starts from the current x and y; the offsets are set, not added, except by the
    // slides and the hard drop, which continue from the pending offset.
    switch (c) {
    case FieldCommand::MoveLeft:
        if (!collides(-1, 0, rotation)) {
            pendingDx = -1;
        }
        return false;
    case FieldCommand::MoveRight:
        if (!collides(1, 0, rotation)) {
            pendingDx = 1;
        }
        return false;
    case FieldCommand::SoftDrop:
        return softDrop();
    case FieldCommand::RotateLeft:
        rotate(rotation == 0 ? RotationCount - 1 : rotation - 1);
        return false;
    case FieldCommand::RotateRight:
        rotate(rotation == RotationCount - 1 ? 0 : rotation + 1);
        return false;
    case FieldCommand::SlideLeft:
        slide(-1);
        return false;
    case FieldCommand::SlideRight:
        slide(1);
        return false;
    case FieldCommand::HardDrop:
        return hardDrop();
    default:
        return false;
    }
}

bool CPlayField::softDrop() {
    if (collides(0, 1, rotation)) {
        // Resting already: the drop locks the piece.
        applyPending();
        return lockPiece();
    }
    if (collides(0, 2, rotation)) {
        // This row brings the piece to rest: guard against the held key locking it at once, and
        // take half an interval off the gravity count so the lock is not immediate either.
        dropGuard = true;
        const std::int32_t half = gravityInterval / 2;
        if (gravityCounter > half) {
            gravityCounter -= half;
        }
    }
    pendingDy = 1;
    return false;
}

bool CPlayField::hardDrop() {
    for (std::int32_t n = 0; n < MaxFallSteps && !collides(0, pendingDy + 1, rotation); ++n) {
        ++pendingDy;
    }
    applyPending();
    return lockPiece();
}

void CPlayField::rotate(std::int32_t target) {
    for (const std::int32_t kick : RotationKicks) {
        if (!collides(kick, 0, target)) {
            pendingRotation = target;
            if (kick != 0) {
                pendingDx = kick;
            }
            return;
        }
    }
    pendingRotation = rotation; // refused
}

void CPlayField::slide(std::int32_t step) {
    for (std::int32_t n = 0; n < MaxSlideSteps && !collides(pendingDx + step, 0, rotation); ++n) {
        pendingDx += step;
    }
}

bool CPlayField::gravityTick() {
    const std::int32_t old = gravityCounter;
    gravityCounter = old + 1;
    if (old <= gravityInterval) {
        return false;
    }
    gravityCounter = 0;
    dropGuard = false;

    if (!collides(0, 1, rotation)) {
        if (collides(0, 2, rotation)) {
            dropGuard = true; // it rests after this row
        }
        pendingDy = 1;
        applyPending();
        return true;
    }

    // Resting: carry out any pending move, lock, and show the new piece unless the game ended.
    applyPending();
    if (lockPiece()) {
        return true;
    }
    applyPending();
    return true;
}

bool CPlayField::lockPiece() {
    stamp(0, 0, rotation, static_cast<std::uint32_t>(piece + 1) | CellSolid);
    clearFullRows();
    dropGuard = true;
    gravityCounter = 0;
    spawn();
    if (collides(0, 0, 0)) {
        partner().onGameOver();
        return true;
    }
    return false;
}
