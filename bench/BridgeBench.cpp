// What a call into the host costs through the bridge, side by side with the same call made with bare JNI,
// class and method ids resolved once (the least a hand-written call can cost). Both run in one VM started the
// way the JVM tests start theirs, but without checked JNI and the local reference counter, which add costs of
// their own. The host's services only count their calls; every benchmark checks afterwards that each of its
// calls arrived, since a call given up on is cheap and would make the figures lie.

#include <benchmark/benchmark.h>
#include <jni.h>

#include <cstdio>
#include <cstdlib>

#include "bridge/HostClientProxy.h"
#include "bridge/KidsLockProxy.h"
#include "support/JvmHarness.h"

namespace {

constexpr const char* kCounting = "wimblet/recording/CountingServices";
constexpr const char* kHostClient = "wimblet/common/HostClientProxy";
constexpr const char* kKidsLock = "wimblet/common/KidsLockProxy";

struct BareMethod {
    jclass owner = nullptr;
    jmethodID method = nullptr;
};

// The class is held by a global reference, as a caller that keeps its ids must hold it.
BareMethod resolve(const char* classPath, const char* name, const char* signature) {
    JNIEnv* env = jvmtest::env();
    jclass local = env->FindClass(classPath);
    jmethodID method = local ? env->GetStaticMethodID(local, name, signature) : nullptr;
    if (!method) {
        std::fprintf(stderr, "bridge_bench: %s.%s%s not found\n", classPath, name, signature);
        std::abort();
    }
    BareMethod found{static_cast<jclass>(env->NewGlobalRef(local)), method};
    env->DeleteLocalRef(local);
    return found;
}

long long hostCallCount() {
    static const BareMethod calls = resolve(kCounting, "calls", "()J");
    return jvmtest::env()->CallStaticLongMethod(calls.owner, calls.method);
}

void checkEveryCallArrived(benchmark::State& state, long long countBefore) {
    JNIEnv* env = jvmtest::env();
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        state.SkipWithError("a host call threw");
        return;
    }
    if (hostCallCount() - countBefore != static_cast<long long>(state.iterations())) {
        state.SkipWithError("not every call reached the host");
    }
}

void BM_Bare_onMessageFromClient(benchmark::State& state) {
    const BareMethod target =
        resolve(kHostClient, "onMessageFromClient", "(Ljava/lang/String;Ljava/lang/String;)V");
    JNIEnv* env = jvmtest::env();
    const long long before = hostCallCount();
    // The strings are made and deleted per call, as they must be by any caller that has C strings.
    for (auto _ : state) {
        jstring key = env->NewStringUTF("toast");
        jstring value = env->NewStringUTF("hello");
        env->CallStaticVoidMethod(target.owner, target.method, key, value);
        env->DeleteLocalRef(value);
        env->DeleteLocalRef(key);
    }
    checkEveryCallArrived(state, before);
}

void BM_Bridge_sendMessageToHost(benchmark::State& state) {
    HostClientProxy* proxy = HostClientProxy::sharedInstance();
    const long long before = hostCallCount();
    for (auto _ : state) {
        proxy->sendMessageToHost("toast", "hello");
    }
    checkEveryCallArrived(state, before);
}

void BM_Bare_showKidsLock(benchmark::State& state) {
    const BareMethod target = resolve(kKidsLock, "showKidsLock", "(I)V");
    JNIEnv* env = jvmtest::env();
    const long long before = hostCallCount();
    for (auto _ : state) {
        env->CallStaticVoidMethod(target.owner, target.method, jint{7});
    }
    checkEveryCallArrived(state, before);
}

// The wrapper itself: the proxy's member would also open a sequence entry per call.
void BM_Bridge_showKidsLock(benchmark::State& state) {
    const long long before = hostCallCount();
    for (auto _ : state) {
        STATICCALL_KidsLockProxy_showKidsLock(7);
    }
    checkEveryCallArrived(state, before);
}

BENCHMARK(BM_Bare_onMessageFromClient);
BENCHMARK(BM_Bridge_sendMessageToHost);
BENCHMARK(BM_Bare_showKidsLock);
BENCHMARK(BM_Bridge_showKidsLock);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    jvmtest::VmOptions options;
    options.checkJni = false;
    options.countLocalRefs = false;
    jvmtest::startVm(options);
    jvmtest::host::callStaticVoid(kCounting, "install", "()V", {});
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
