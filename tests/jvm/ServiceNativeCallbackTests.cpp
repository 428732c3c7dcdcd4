// Every native callback the service proxies export is declared by its host class as a static native method
// with the JNI signature the library implements.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/jvm/harness/HostTest.h"

namespace {

// One expected declaration on the host side. The class path uses slashes, as JNI does, and the
// signature lists the arguments in brackets before the result: "(IZZ)V" takes an int and two
// booleans and returns nothing.
struct NativeCallback {
    const char* classPath;
    const char* method;
    // Needed next to the name because Java methods can be overloaded, so a name alone does not
    // identify one.
    const char* signature;
};

// GoogleTest finds this function through the namespace of its argument, so it has to stay in the
// same namespace as the struct. Without it a failing row would be printed as raw bytes.
void PrintTo(const NativeCallback& row, std::ostream* out) {
    *out << row.classPath << "." << row.method;
}

struct NativeCallbackName {
    // Builds the test name from the class name and the method. GoogleTest accepts only letters,
    // digits and underscores there, so the slashes of the path have to go: the row for
    // "wimblet/common/KidsLockProxy" becomes "KidsLockProxy_nativeSendKidsLockResult".
    std::string operator()(const ::testing::TestParamInfo<NativeCallback>& row) const {
        const std::string path = row.param.classPath;
        // For a path without a slash rfind returns npos, and adding 1 wraps it to 0, so the whole
        // path is kept.
        return path.substr(path.rfind('/') + 1) + "_" + row.param.method;
    }
};

class ServiceNativeCallbackTest : public HostTest, public ::testing::WithParamInterface<NativeCallback> {};

TEST_P(ServiceNativeCallbackTest, HostClassDeclaresTheCallbackStaticNative) {
    const NativeCallback& row = GetParam();
    // Both words matter. For a static native method JNI passes the class as second argument and
    // otherwise the object, and a wrong name or signature would come up only when the host first
    // calls the method.
    EXPECT_EQ(jvmtest::host::staticMethodKind(row.classPath, row.method, row.signature), "static native");
}

// A callback is checked only if it has a row here, so a new one needs its own. Class and method
// together must stay unique, because they form the test name; two overloads of one method would
// clash.
INSTANTIATE_TEST_SUITE_P(
    Services, ServiceNativeCallbackTest,
    ::testing::Values(
        NativeCallback{"wimblet/KivGameMsgBox", "onKivGameMsgBoxResult", "(II)V"},
        NativeCallback{"wimblet/KivGameMsgBox", "onKivGameMsgInputBoxResult", "(IILjava/lang/String;)V"},
        NativeCallback{"wimblet/KivGamePermission", "nativeRequestPermissionResult", "(IZZ)V"},
        NativeCallback{"wimblet/KivGamePatcher", "onCheckToBeUpdatedFile",
                       "(Ljava/lang/String;)Ljava/lang/String;"},
        NativeCallback{"wimblet/KivGamePatcher", "onEventPopupClosed", "(Z)V"},
        NativeCallback{"wimblet/KivGamePatcher", "onPatchComplete", "()V"},
        NativeCallback{"wimblet/KivGamePatcher", "onNotiDownloadStatus", "(II)V"},
        NativeCallback{"wimblet/common/MoviePlayerProxy", "nativeNotifyOnPrepareComplete", "(ZII)V"},
        NativeCallback{"wimblet/common/MoviePlayerProxy", "nativeNotifyOnPlayingInfo", "(ZII)V"},
        NativeCallback{"wimblet/common/MoviePlayerProxy", "nativeNotifyOnMoviePlayerComplete", "()V"},
        NativeCallback{"wimblet/common/MoviePlayerProxy", "nativeNotifyOnMoviePlayerError", "()V"},
        NativeCallback{"wimblet/common/MoviePlayerProxy", "nativeNotifyOnScreenShotReceived", "([B)V"},
        NativeCallback{"wimblet/common/CameraProxy", "nativeNotifyOnCameraProxyState", "(I)V"},
        NativeCallback{"wimblet/common/CameraProxy", "nativeNotifyOnCameraProxyCaptureComplete",
                       "(Ljava/lang/String;ZLjava/lang/String;)V"},
        NativeCallback{"wimblet/common/CameraProxy", "nativeNotifyOnCameraProxyRegisterPhotoAlbumComplete",
                       "(Ljava/lang/String;I)V"},
        NativeCallback{"wimblet/common/KidsLockProxy", "nativeSendKidsLockResult", "(ZI)V"},
        NativeCallback{"wimblet/common/MembershipProxy", "nativeSendMembershipResult",
                       "(ILjava/lang/String;Z)V"},
        NativeCallback{"wimblet/common/MembershipProxy", "nativeSetServiceAvailable", "(Z)V"}),
    NativeCallbackName());

}  // namespace
