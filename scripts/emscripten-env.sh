# Sourced by the scripts that build with Debian's emscripten.
#
# The machine's node may not be Debian's, and emscripten's optimiser needs Debian's acorn
# module; node 20's built-in fetch breaks the 3.1.6 loader's reading of a .wasm from a path,
# so programs run under node are built for node alone (-sENVIRONMENT=node).
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Emscripten's CMake toolchain file finds its compiler through this when reached by a link.
export EMSCRIPTEN=/usr/share/emscripten

# Qt's CMake finds emscripten through an emsdk folder: a .emscripten file naming the root that
# holds emcc, cmake/ and emscripten-version.txt. Debian installs emscripten elsewhere, so a
# folder of that shape points at it. Qt's search for an EGL library also wants a file, where
# emscripten's EGL is JavaScript linked with -lEGL: an empty archive stands in.
emscripten_sdk() {
  local dir=$1 root=$1/upstream/emscripten
  if [[ ! -f $dir/sdk-ready ]]; then
    rm -rf "$dir"
    mkdir -p "$root" "$dir/lib"
    local f
    for f in emcc em++ emar emranlib emcmake; do
      ln -s "/usr/bin/$f" "$root/$f"
    done
    ln -s /usr/share/emscripten/cmake "$root/cmake"
    ln -s /usr/share/emscripten/emscripten-version.txt "$root/emscripten-version.txt"
    echo "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'" >"$dir/.emscripten"
    emar rcs "$dir/lib/libEGL.a"
    touch "$dir/sdk-ready"
  fi
  export EMSDK=$dir
}
