#pragma once

// Many values of one kind in one host call: one answer per key, in the keys' order. A host class that does
// not offer the batch method (another version of the host) is asked key by key through the single call, so
// the library runs on hosts of either kind. Without a VM or host class, and when the answer has another
// length than the keys (the host threw or answered null), every key gets the value a failed single call
// gives.
//
//     static HostMethodSite site(kClassPath, "getInts", "([Ljava/lang/String;I)[I");
//     return hostBatchCall<int32_t>(kTag, site, keys, -1, [&](HostStaticCall& call) {...},
//                                   [&](const std::string& key) { return single(key); });

#include <string>
#include <vector>

#include "base/Log.h"
#include "bridge/HostStaticCall.h"

template <typename T, typename Batch, typename Single>
std::vector<T> hostBatchCall(const char* tag, HostMethodSite& site, const std::vector<std::string>& keys,
                             T failed, Batch&& batch, Single&& single) {
    if (keys.empty()) {
        return {};
    }
    HostStaticCall call(tag, site);
    if (!call.ready() && !call.methodMissing()) {
        return std::vector<T>(keys.size(), failed);
    }
    if (!call.ready()) {
        std::vector<T> values;
        values.reserve(keys.size());
        for (const std::string& key : keys) {
            values.push_back(single(key));
        }
        return values;
    }
    std::vector<T> values = batch(call);
    if (values.size() != keys.size()) {
        glanport::log(glanport::LogPriority::Error, tag, "%s answered %zu values for %zu keys; none is used",
                      site.method(), values.size(), keys.size());
        return std::vector<T>(keys.size(), failed);
    }
    return values;
}
