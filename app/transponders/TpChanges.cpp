/*
 * Keeps the transponder editor's work as an edited copy of the transponders plus an ordered list
 * of changes, and replays that list onto a set. TTpEdits holds spans over what it was given, its
 * copy, origin_ linking each copied row back to its given index, and at most one unsaved inserted
 * row; ApplyTpChanges later makes each recorded change in order.
 */
#include "app/transponders/TpChanges.h"

void ApplyTpChanges(TLoadedSet& set, const std::vector<TTpChange>& changes)
{
    // Each Index already reflects the changes before it, so the list has to be applied whole and
    // in order; Store goes through PutTransponder so that service keys follow a changed key.
    for (const TTpChange& c : changes)
        switch (c.Kind) {
        case TTpChange::TKind::Store: PutTransponder(set, c.Index, c.Record); break;
        case TTpChange::TKind::Append:
            set.Transponders.push_back(c.Record);
            set.Modified = true;
            break;
        case TTpChange::TKind::Delete: DeleteTransponder(set, c.Index, true); break;
        }
}

TTpEdits::TTpEdits(std::span<const TY_ENIG_TP> transponders, std::span<const TY_ENIG_CH> services)
    : given_(transponders), services_(services), transponders_(transponders.begin(), transponders.end()),
      origin_(transponders.size())
{
    for (std::size_t i = 0; i < origin_.size(); ++i)
        origin_[i] = static_cast<std::int32_t>(i);
}

std::variant<TTpStored, TTpError> TTpEdits::Store(std::int32_t index, const TTpFields& fields, bool decimal)
{
    auto result = CheckTransponder(transponders_, index, fields, decimal);
    const auto* stored = std::get_if<TTpStored>(&result);
    // A refused store leaves the copy and the change list as they were.
    if (!stored)
        return result;
    transponders_[static_cast<std::size_t>(index)] = stored->Record;
    if (index == inserted_) {
        // Only now does the inserted transponder become part of the set.
        changes_.push_back({TTpChange::TKind::Append, -1, stored->Record});
        inserted_ = -1;
    } else {
        changes_.push_back({TTpChange::TKind::Store, index, stored->Record});
    }
    return result;
}

std::int32_t TTpEdits::Insert()
{
    // At most one unsaved insert exists: a second Insert drops the first.
    DropInserted();
    transponders_.push_back(NewTransponder());
    origin_.push_back(-1);
    inserted_ = static_cast<std::int32_t>(transponders_.size() - 1);
    return inserted_;
}

void TTpEdits::DropInserted()
{
    if (inserted_ < 0)
        return;
    transponders_.erase(transponders_.begin() + inserted_);
    origin_.erase(origin_.begin() + inserted_);
    inserted_ = -1;
}

void TTpEdits::Delete(std::int32_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= transponders_.size())
        return;
    if (index == inserted_) {
        DropInserted();
        return;
    }
    transponders_.erase(transponders_.begin() + index);
    origin_.erase(origin_.begin() + index);
    // The unsaved insert is always last, so every index below it names the same transponder in the
    // set, and the recorded Delete index is right there.
    if (inserted_ > index)
        --inserted_;
    changes_.push_back({TTpChange::TKind::Delete, index, {}});
}

TTpEditedSet TTpEdits::Preview() const
{
    TTpEditedSet edited{transponders_, {}};
    // Given index -> index now (-1: deleted, and its services with it).
    std::vector<std::int32_t> now(given_.size(), -1);
    // Example: three given, row 1 deleted: origin_ is {0,2}, so now is {0,-1,1} and services on
    // given 2 move to 1.
    for (std::size_t i = 0; i < origin_.size(); ++i)
        if (origin_[i] >= 0)
            now[static_cast<std::size_t>(origin_[i])] = static_cast<std::int32_t>(i);
    for (const TY_ENIG_CH& given : services_) {
        // Services whose TpIndex names no given transponder are copied untouched.
        if (given.TpIndex < 0 || static_cast<std::size_t>(given.TpIndex) >= given_.size()) {
            edited.Services.push_back(given);
            continue;
        }
        const std::int32_t tp = now[static_cast<std::size_t>(given.TpIndex)];
        if (tp < 0)
            continue;
        TY_ENIG_CH& s = edited.Services.emplace_back(given);
        s.TpIndex = tp;
        const TY_ENIG_TP& t = transponders_[static_cast<std::size_t>(tp)];
        // The same key rule as PutTransponder: Sid, the transponder's key, then the service type.
        if (t.Key != given_[static_cast<std::size_t>(given.TpIndex)].Key)
            s.Key = s.Sid + t.Key + std::to_string(s.ServiceType);
    }
    return edited;
}
