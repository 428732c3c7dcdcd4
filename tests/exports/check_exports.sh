#!/usr/bin/env bash
# usage: check_exports.sh LIBRARY HOST_JAR JAVAP JAR
# The VM binds a host class's static native method by its JNI name when the method is first called, so a name
# the library does not export fails only then, on the device. This compares the static natives the host
# classes declare (read from the compiled classes) with the JNI names the library exports, both ways: a name
# exported but declared nowhere is dead code or a misspelt binding.
set -euo pipefail
library=$1 hostJar=$2 javap=$3 jarTool=$4

# The short JNI name: Java_ + class and method, "_" escaped as "_1" and "$" as "_00024", "." as "_".
mangle() {
    sed -e 's/_/_1/g' -e 's/\$/_00024/g' -e 's/\./_/g' -e 's/^/Java_/'
}

# The desktop services' natives are the launcher's own (bound with RegisterNatives), not the library's.
launcherNatives=Java_wimblet_desktop_
classes=$("$jarTool" tf "$hostJar" | sed -n 's/\.class$//p' | tr / .)
# javap -p prints "... class wimblet.Foo {" then one member a line, e.g. "  static native void nativeX(int);".
declared=$("$javap" -p -cp "$hostJar" $classes | awk '
    /^[^ ].*(class|interface) / {
        for (i = 1; i <= NF; i++) if ($i == "class" || $i == "interface") owner = $(i + 1)
        sub(/<.*/, "", owner)
        next
    }
    / static / && / native / {
        match($0, /[A-Za-z0-9_$]+\(/)
        print owner "." substr($0, RSTART, RLENGTH - 1)
    }' | mangle | grep -v "^$launcherNatives" | sort -u)
exported=$(nm -D --defined-only "$library" | awk '$3 ~ /^Java_/ { print $3 }' | sort -u)

if [ -z "$declared" ]; then
    echo "no static native methods found in $hostJar" >&2
    exit 1
fi
missing=$(comm -23 <(echo "$declared") <(echo "$exported"))
unexpected=$(comm -13 <(echo "$declared") <(echo "$exported"))
if [ -n "$missing" ]; then
    echo "declared by the host but not exported by $library:" >&2
    echo "$missing" >&2
fi
if [ -n "$unexpected" ]; then
    echo "exported by $library but declared by no host class:" >&2
    echo "$unexpected" >&2
fi
[ -z "$missing" ] && [ -z "$unexpected" ] || exit 1
echo "$(echo "$declared" | wc -l) host natives, each exported under its JNI name"
