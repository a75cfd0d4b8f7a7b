#pragma once
#include "access/core/AccessEdits.h"
#include "access/core/DataArray.h"
#include "base/Result.h"
#include <vector>

class TextTable;

// Placement help: the entries the engineer chose get the next free positions of the internal
// data array from a position on. Nothing else moves, and nothing moves unless asked.

struct PlacedEntry {
    ArrayUser user;
    int position = 0;
    int startBit = 0;
    bool operator==(const PlacedEntry&) const = default;
};

struct Placement {
    std::vector<PlacedEntry> placed; // in list order
    std::vector<ArrayUser> notPlaced; // chosen, but no room before the end of the array
};

// `entries` are every entry of the access list in list order (arrayEntries()); the chosen ones
// are placed in that order. Each takes, at or after `from` and after the entry placed before it,
// the first run of bytes that no entry outside the choice uses (a byte with any bit of another
// entry counts as used), as many bytes as entryExtent() gives its type, from Start Bit 0. A
// BOOLEAN takes a byte of its own; with `packBooleans` BOOLEANs that follow each other share one
// byte, Start Bit 0 to 7, until it is full or another type comes. A chosen entry that finds no
// room keeps its place and is listed; the later ones are still placed where they fit.
Placement planPlacement(
    const std::vector<ArrayEntry>& entries, const std::vector<ArrayUser>& chosen, int from, bool packBooleans);

// Writes the placement's Position and Start Bit into the variable rows or data set members it
// names (one kind in a placement). The returned step gives back the old cells (and member
// entries) with undoRemoval(); it is empty when nothing changed.
Removal applyPlacement(AccessList& access, const Placement& placement);

// Names the entries that did not fit ("Variables row 3, DataSet row 1 member 2").
Result notPlacedMessage(const Placement& placement, const TextTable& texts);
