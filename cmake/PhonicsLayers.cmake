# phonics_export_folder(TARGET FOLDER)
# TARGET and whatever links it see the headers of FOLDER, spelled from the repository root ("engine/scene/Node.h"),
# and nothing else of the tree: its include root in the build tree holds only a link to FOLDER. A layer that
# includes a header of a target it does not link fails to compile; tests/layers checks the finer rules.
function(phonics_export_folder target folder)
  set(root ${PROJECT_BINARY_DIR}/include/${folder})
  if(NOT IS_SYMLINK ${root}/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
