#pragma once

// Who is waiting for the answer of one open message box.

class KivGameMsgBoxHandler;

struct KivGameMsgBoxSeqId2Info {
    KivGameMsgBoxHandler* handler = nullptr;
    int tag = -1;
};
