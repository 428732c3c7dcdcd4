# Makes the host's class-data archive (desktop/HostClassArchive.h) from one headless launcher run of one frame: at
# its exit the VM archives every class the run loaded that the JDK's own archive lacks. The archive is written under
# a temporary name and moved into place, so a failed run leaves none, and the launcher then starts without it.
#
#   cmake -DLAUNCHER=phonics -DARCHIVE=host.jsa -DWORK_DIR=dir [-DRUN_ASAN_OPTIONS=...] -P HostClassArchive.cmake
foreach(required LAUNCHER ARCHIVE WORK_DIR)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "HostClassArchive.cmake needs -D${required}=...")
  endif()
endforeach()

set(partial ${ARCHIVE}.part)
# The old archive goes first: the launcher would offer it to the VM, which cannot both read and make one.
file(REMOVE ${ARCHIVE} ${partial})
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/data)
set(ENV{JAVA_TOOL_OPTIONS} "-XX:ArchiveClassesAtExit=${partial}")
if(DEFINED RUN_ASAN_OPTIONS)
  set(ENV{ASAN_OPTIONS} "${RUN_ASAN_OPTIONS}")
endif()
execute_process(
  COMMAND ${LAUNCHER} --headless --frames 1 --data-dir ${WORK_DIR}/data
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output
  TIMEOUT 300)
if(result STREQUAL "0" AND EXISTS ${partial})
  file(RENAME ${partial} ${ARCHIVE})
else()
  file(REMOVE ${partial})
  message(WARNING "No host class archive: the launcher run that makes it ended with ${result}; the launcher "
    "starts without it (only slower). Its output:\n${output}")
endif()
