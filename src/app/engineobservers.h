/*
 * Implements EngineObserver itself, so the engine needs only this one object while any number of
 * modules listen. The pointers are held without ownership: an observer must be removed before it
 * is destroyed, or a later notification reaches a dead object.
 */
#pragma once
// The engine tells one observer; the window's modules (quantity tabs, DPGF view, the frame
// itself) each want to hear. This fans every notification out to the registered observers,
// in registration order.

#include "calc/engineobserver.h"

#include <algorithm>
#include <vector>

namespace kelvo {

class EngineObservers final : public EngineObserver {
public:
    // There is no duplicate check, so a pointer added twice hears each notification twice.
    void add(EngineObserver* observer) { observers_.push_back(observer); }
    void remove(EngineObserver* observer)
    {
        // Removes every copy of the pointer; a pointer that was never added leaves the list
        // unchanged.
        observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
    }

    // Each override passes its arguments unchanged to every observer, one after another.
    void variablesShown(const std::vector<int>& numbers) override
    {
        for (auto* o : observers_)
            o->variablesShown(numbers);
    }
    void linkedFieldsRefreshed() override
    {
        for (auto* o : observers_)
            o->linkedFieldsRefreshed();
    }
    void linkedFieldShown(int lv, std::int32_t value) override
    {
        for (auto* o : observers_)
            o->linkedFieldShown(lv, value);
    }
    void lockStatesChanged() override
    {
        for (auto* o : observers_)
            o->lockStatesChanged();
    }
    void recalculationRequested() override
    {
        for (auto* o : observers_)
            o->recalculationRequested();
    }
    void projectModified() override
    {
        for (auto* o : observers_)
            o->projectModified();
    }
    void saveEnabled() override
    {
        for (auto* o : observers_)
            o->saveEnabled();
    }
    void siteAreaExceeded() override
    {
        for (auto* o : observers_)
            o->siteAreaExceeded();
    }
    void dpgfRefreshed() override
    {
        for (auto* o : observers_)
            o->dpgfRefreshed();
    }
    void totalsChanged() override
    {
        for (auto* o : observers_)
            o->totalsChanged();
    }
    void timingsChanged() override
    {
        for (auto* o : observers_)
            o->timingsChanged();
    }

private:
    std::vector<EngineObserver*> observers_;
};

} // namespace kelvo
