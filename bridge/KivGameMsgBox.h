#pragma once

// The platform's own alert and text-input dialogs. Each box gets a sequence id that the host hands back with
// the pressed button, so the answer reaches the screen that asked, with the tag it gave, even when several
// boxes are open at once. A screen that leaves calls removeCallbacks() so that late answers are dropped
// instead of reaching a destroyed object.

#include <cstdarg>
#include <string>
#include <vector>

#include "bridge/KivGameMsgBoxHandler.h"
#include "bridge/KivGameMsgBoxSeqId2Info.h"
#include "bridge/SequenceMap.h"

class KivGameMsgBox {
public:
    enum class Type : int { MessageBox = 0, InputBox = 1 };

    static KivGameMsgBox* sharedInstance();
    virtual ~KivGameMsgBox() = default;

    // The further buttons follow firstButton as C strings, ended by a null (pass nullptr). A null firstButton
    // shows a box without buttons of ours; the host then offers its own way to close it. A null handler is
    // allowed: the box is shown and its answer dropped.
    void show(KivGameMsgBoxHandler* handler, int tag, const char* title, const char* message,
              const char* firstButton, ...);
    void showInputBox(KivGameMsgBoxHandler* handler, int tag, const char* title, const char* message,
                      const char* firstButton, ...);
    void showInternal(KivGameMsgBoxHandler* handler, Type type, int tag, const char* title,
                      const char* message, const std::vector<const char*>& buttons);

    int registerHandler(KivGameMsgBoxHandler* handler, int tag);
    // {null, -1} when no box is open under seq; take removes the entry.
    KivGameMsgBoxSeqId2Info getSeqId2Info(int seq, bool take);
    void removeCallbacks(KivGameMsgBoxHandler* handler);

    // The host's answers, on the engine thread. Each id is answered once; a repeated or unknown id does
    // nothing.
    void onKivGameMsgBoxResult(int seq, int button);
    void onKivGameMsgInputBoxResult(int seq, int button, const std::string& text);

private:
    KivGameMsgBox() = default;

    static std::vector<const char*> collectButtons(const char* firstButton, va_list furtherButtons);

    SequenceMap<KivGameMsgBoxHandler, int> _pending;
};

void STATICCALL_KivGameMsgBox_reset();
void STATICCALL_KivGameMsgBox_addBtn(const char* title);
void STATICCALL_KivGameMsgBox_showMsgBox(const char* title, const char* message, int seq, int tag);
void STATICCALL_KivGameMsgBox_showMsgInputBox(const char* title, const char* message, int seq, int tag);
