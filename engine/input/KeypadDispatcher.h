#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/input/KeypadDelegate.h"

namespace glanport {

enum class KeypadMSGType { BackClicked, MenuClicked };

// Delivers each key press to exactly one delegate: the one registered last. Screens register when they
// come to the front and popups switch off the key handling of what lies beneath them, so the most recent
// registration is the frontmost screen or popup, which is the one a Back press is meant for; sending it
// to every delegate would close a popup and leave its scene in the same press.
//
// A delegate that is also a Ref is retained while registered and during its own call.
class KeypadDispatcher : public Ref {
public:
    static KeypadDispatcher* create();
    KeypadDispatcher() = default;
    ~KeypadDispatcher() override;

    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    void removeAllDelegates();
    bool isDelegateRegistered(KeypadDelegate* delegate) const;
    size_t getDelegateCount() const { return _entries.size(); }

    // Returns whether a delegate received the key.
    bool dispatchKeypadMSG(KeypadMSGType type);

private:
    struct Entry {
        KeypadDelegate* delegate;
        Ref* ref;  // the same object when the delegate is a Ref; retained
    };

    std::vector<Entry>::iterator findEntry(KeypadDelegate* delegate);
    static void releaseEntries(std::vector<Entry> entries);

    std::vector<Entry> _entries;  // in order of registration; the back is the top
};

}  // namespace glanport
