#pragma once

// What the transponder editor is given and gives back, and its work between
// the two. It reads the set where it stands (the main window's set does not
// change while the modal editor is up), keeps a copy of the transponders
// only, which it lists and edits, and records each store and delete as it
// is made. The main window applies that list to its set as the editor
// closes, in the order the changes were made: the set ends as the same
// calls made on it directly would leave it, and opening the editor costs
// what it shows, not a copy of every service.

#include "app/transponders/TransponderEdit.h"
#include "settings/LoadedSet.h"
#include "settings/Model.h"

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

// What the editor is given, read where it stands while the editor is open:
// the transponders it lists (it edits a copy), the services it shows on
// each, the set's tuning list and version, the transponder it shows first
// and the items of the main window's satellite filter (SatFilterItems),
// which its satellite choices start from.
struct TTpEditRequest {
    std::span<const TY_ENIG_TP> Transponders;
    std::span<const TY_ENIG_CH> Services;
    std::span<const TY_ENIG_SAT> Satellites;
    std::int32_t EnigmaVersion = VER_ENIGMA2_3;
    std::int32_t StartTp = 0;
    std::vector<std::string> SatFilterItems;
};

// One change the editor made. Index is the transponder's place in the list
// as the changes before this one left it.
struct TTpChange {
    enum class TKind {
        Store,  // Record replaces the transponder at Index (PutTransponder)
        Append, // Record, an inserted transponder as saved, goes last
        Delete  // the transponder at Index goes, with its services (DeleteTransponder)
    };
    TKind Kind = TKind::Store;
    std::int32_t Index = -1;
    TY_ENIG_TP Record;
    bool operator==(const TTpChange&) const = default;
};

// What the editor gives back as it closes, however it is closed: the
// changes made (a store or a delete is kept as it is made; an insert left
// unsaved is not among them) and whether one changed what the service list
// shows, so that the main window fills its lists again.
struct TTpEditResult {
    std::vector<TTpChange> Changes;
    bool ListChanged = false;
};

// Makes the changes on `set`, in order. No change, no mark on the set.
void ApplyTpChanges(TLoadedSet& set, const std::vector<TTpChange>& changes);

// The transponders and services as the changes so far leave them.
struct TTpEditedSet {
    ARR_ENIG_TP Transponders;
    ARR_ENIG_CH Services;
};

// The editor's working state over what it was given.
class TTpEdits {
public:
    TTpEdits() = default;
    TTpEdits(std::span<const TY_ENIG_TP> transponders, std::span<const TY_ENIG_CH> services);

    // The transponders as edited, an inserted one not yet saved included.
    const ARR_ENIG_TP& Transponders() const { return transponders_; }

    // Calls fn(service) for each service on Transponders()[index], in the
    // order of the set.
    template <typename Fn>
    void ForEachServiceOn(std::int32_t index, Fn&& fn) const
    {
        if (index < 0 || static_cast<std::size_t>(index) >= origin_.size())
            return;
        const std::int32_t given = origin_[static_cast<std::size_t>(index)];
        if (given < 0)
            return;
        for (const TY_ENIG_CH& s : services_)
            if (s.TpIndex == given)
                fn(s);
    }

    // Checks the fields and stores them into Transponders()[index]
    // (CheckTransponder); an inserted transponder saved becomes an Append.
    std::variant<TTpStored, TTpError> Store(std::int32_t index, const TTpFields& fields, bool decimal);
    // Adds NewTransponder() last for the user to fill in; answers its index.
    std::int32_t Insert();
    // The inserted transponder not saved goes again, leaving no change.
    void DropInserted();
    std::int32_t Inserted() const { return inserted_; }
    // Removes Transponders()[index] and its services.
    void Delete(std::int32_t index);

    const std::vector<TTpChange>& Changes() const { return changes_; }
    std::vector<TTpChange> TakeChanges() { return std::move(changes_); }

    // Copies of the transponders and services as the set would hold them if
    // the editor closed now (an inserted transponder not saved included):
    // for looking at from outside; the editor itself never copies services.
    TTpEditedSet Preview() const;

private:
    std::span<const TY_ENIG_TP> given_;
    std::span<const TY_ENIG_CH> services_;
    ARR_ENIG_TP transponders_;
    // For each of transponders_, its index in what was given (-1: inserted).
    std::vector<std::int32_t> origin_;
    std::int32_t inserted_ = -1;
    std::vector<TTpChange> changes_;
};
