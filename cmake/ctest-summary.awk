# Shortens ctest's report for ./dev test: a progress line every 250 tests, each failing test with its output,
# and ctest's closing summary. The whole report stays in the log file ./dev names.
/^ *[0-9]+\/[0-9]+ Test +#[0-9]+:/ {
    done++
    showing = ($0 ~ /\*\*\*|Not Run/)
    if (showing) {
        print
    } else if (done % 250 == 0) {
        printf "dev: %d tests done\n", done
    }
    next
}
/^ *Start +[0-9]+:/ { next }
/tests passed, / { summary = 1 }
summary || showing { print }
