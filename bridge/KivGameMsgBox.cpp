/*
 * Shows message and input boxes through the host and returns the pressed button to the handler
 * that asked. The variadic entry points gather their buttons into a vector, and showInternal sends
 * those one by one, stores handler and tag in _pending and asks for the box under the new sequence
 * number. The host answers with that number through one of the two native functions, which move to
 * the engine thread, where the entry is taken out and its handler called.
 */
#include "bridge/KivGameMsgBox.h"

#include <jni.h>

#include "bridge/HostStaticCall.h"
#include "engine/base/EngineThread.h"
#include "engine/jni/JavaStrings.h"

namespace {

constexpr const char* kTag = "KivGameMsgBox";
constexpr const char* kClassPath = "wimblet/KivGameMsgBox";
// Shared by both kinds of box: title, message, seq, tag. The last two are both ints, so the
// argument check would not notice them swapped.
constexpr const char* kShowSignature = "(Ljava/lang/String;Ljava/lang/String;II)V";

HostStaticCall hostCall(HostMethodSite& site) {
    return HostStaticCall(kTag, site);
}

}  // namespace

void STATICCALL_KivGameMsgBox_reset() {
    static HostMethodSite site(kClassPath, "reset", "()V");
    hostCall(site).callVoid();
}

void STATICCALL_KivGameMsgBox_addBtn(const char* title) {
    static HostMethodSite site(kClassPath, "addBtn", "(Ljava/lang/String;)V");
    hostCall(site).callVoid(title);
}

void STATICCALL_KivGameMsgBox_showMsgBox(const char* title, const char* message, int seq, int tag) {
    static HostMethodSite site(kClassPath, "showMsgBox", kShowSignature);
    hostCall(site).callVoid(title, message, seq, tag);
}

void STATICCALL_KivGameMsgBox_showMsgInputBox(const char* title, const char* message, int seq, int tag) {
    static HostMethodSite site(kClassPath, "showMsgInputBox", kShowSignature);
    hostCall(site).callVoid(title, message, seq, tag);
}

KivGameMsgBox* KivGameMsgBox::sharedInstance() {
    static KivGameMsgBox* instance = new KivGameMsgBox();
    return instance;
}

// Reads button titles up to a null pointer, so callers must end the list with one, as in "Yes",
// "No", nullptr, which gives two buttons. A plain 0 will not do, as it is passed as an int. Only
// the pointers are kept, so the texts must live until the box has been requested.
std::vector<const char*> KivGameMsgBox::collectButtons(const char* firstButton, va_list furtherButtons) {
    std::vector<const char*> buttons;
    // A null first button is already the end of the list: nothing may be read from furtherButtons
    // then, and the box gets no buttons.
    if (!firstButton) {
        return buttons;
    }
    buttons.push_back(firstButton);
    for (const char* button = va_arg(furtherButtons, const char*); button;
         button = va_arg(furtherButtons, const char*)) {
        buttons.push_back(button);
    }
    return buttons;
}

void KivGameMsgBox::show(KivGameMsgBoxHandler* handler, int tag, const char* title, const char* message,
                         const char* firstButton, ...) {
    va_list furtherButtons;
    va_start(furtherButtons, firstButton);
    const std::vector<const char*> buttons = collectButtons(firstButton, furtherButtons);
    // collectButtons has used up the list, so all that may still be done with it is to end it; the
    // vector stays usable.
    va_end(furtherButtons);
    showInternal(handler, Type::MessageBox, tag, title, message, buttons);
}

void KivGameMsgBox::showInputBox(KivGameMsgBoxHandler* handler, int tag, const char* title,
                                 const char* message, const char* firstButton, ...) {
    // Gathers the buttons itself, because a function cannot pass its own "..." on to show().
    va_list furtherButtons;
    va_start(furtherButtons, firstButton);
    const std::vector<const char*> buttons = collectButtons(firstButton, furtherButtons);
    va_end(furtherButtons);
    showInternal(handler, Type::InputBox, tag, title, message, buttons);
}

void KivGameMsgBox::showInternal(KivGameMsgBoxHandler* handler, Type type, int tag, const char* title,
                                 const char* message, const std::vector<const char*>& buttons) {
    // The order matters: reset, one addBtn per button in the caller's order, then the box. addBtn
    // names no box, so the calls for two boxes must not be interleaved.
    STATICCALL_KivGameMsgBox_reset();
    for (const char* button : buttons) {
        STATICCALL_KivGameMsgBox_addBtn(button);
    }
    // Registered before the box is requested, so even an immediate answer finds its entry.
    const int seq = registerHandler(handler, tag);
    if (type == Type::InputBox) {
        STATICCALL_KivGameMsgBox_showMsgInputBox(title, message, seq, tag);
    } else {
        STATICCALL_KivGameMsgBox_showMsgBox(title, message, seq, tag);
    }
}

int KivGameMsgBox::registerHandler(KivGameMsgBoxHandler* handler, int tag) {
    return _pending.add(handler, tag);
}

KivGameMsgBoxSeqId2Info KivGameMsgBox::getSeqId2Info(int seq, bool take) {
    if (take) {
        const auto entry = _pending.take(seq);
        return entry ? KivGameMsgBoxSeqId2Info{entry->handler, entry->value} : KivGameMsgBoxSeqId2Info{};
    }
    // Looking without taking leaves the entry in place, so the result can still be delivered
    // later.
    const auto* entry = _pending.find(seq);
    return entry ? KivGameMsgBoxSeqId2Info{entry->handler, entry->value} : KivGameMsgBoxSeqId2Info{};
}

void KivGameMsgBox::removeCallbacks(KivGameMsgBoxHandler* handler) {
    _pending.removeCallbacks(handler);
}

void KivGameMsgBox::onKivGameMsgBoxResult(int seq, int button) {
    // Taken out before the handler runs, so the handler can show its next box from the callback,
    // and a repeated seq finds a null handler and does nothing. A box shown with tag 5 reports 5
    // here, from the stored entry and not from the host.
    const KivGameMsgBoxSeqId2Info info = getSeqId2Info(seq, true);
    if (info.handler) {
        info.handler->onKivGameMsgBoxResult(info.tag, button);
    }
}

// Whether this or the plain result is called depends on the native function the host uses; the
// entry does not record the kind of box.
void KivGameMsgBox::onKivGameMsgInputBoxResult(int seq, int button, const std::string& text) {
    const KivGameMsgBoxSeqId2Info info = getSeqId2Info(seq, true);
    if (info.handler) {
        info.handler->onKivGameMsgInputBoxResult(info.tag, button, text);
    }
}

extern "C" JNIEXPORT void JNICALL Java_wimblet_KivGameMsgBox_onKivGameMsgBoxResult(JNIEnv*, jclass, jint seq,
                                                                                   jint button) {
    glanport::EngineThread::runOrPost("KivGameMsgBox result", [seq, button] {
        KivGameMsgBox::sharedInstance()->onKivGameMsgBoxResult(seq, button);
    });
}

extern "C" JNIEXPORT void JNICALL Java_wimblet_KivGameMsgBox_onKivGameMsgInputBoxResult(JNIEnv* env, jclass,
                                                                                        jint seq, jint button,
                                                                                        jstring text) {
    // The capture converts the text right away, while env and the jstring are still valid; the
    // body may run later on the engine thread and uses only its own copies.
    glanport::EngineThread::runOrPost(
        "KivGameMsgBox input", [seq, button, typed = glanport::JavaStrings::toUtf8(env, text)] {
            KivGameMsgBox::sharedInstance()->onKivGameMsgInputBoxResult(seq, button, typed);
        });
}
