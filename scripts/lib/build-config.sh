# The one build configuration of the checkout, sourced by scripts/build
# (and so by the test command and CI) and scripts/demo: a build folder
# configured by one builds on what the other built, and a fresh clone of
# the same commit on a machine that built before compiles nothing again,
# because the compiler cache hashes paths relative to the clone and the
# unity sources read the same in every clone. Needs $root (the checkout).
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}" CCACHE_NOHASHDIR=true
# Room for a whole build and the one before it, or each clone evicts the last.
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"

# velto_configure <build folder> [more cmake options]
velto_configure() {
  local build="$1"
  shift
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTO_UNITY=ON -DVELTO_UNITY_PORTABLE=ON "$@" >/dev/null
}
