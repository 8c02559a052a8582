cmake_minimum_required(VERSION 3.25)
# cmake -DSOURCE=PACKAGE -DDESTINATION=FOLDER -P CopyFlashEmulator.cmake
# Copies the emulator's scripts, .wasm files and licences from the npm package
# into FOLDER and removes files of an older version there. Without the package
# it leaves FOLDER alone and only says so.
if(NOT EXISTS "${SOURCE}/ruffle.js")
  message(STATUS "The Flash emulator is not installed (${SOURCE}); Flash lessons will not play")
  return()
endif()
file(GLOB files "${SOURCE}/*.js" "${SOURCE}/*.wasm" "${SOURCE}/LICENSE*")
file(MAKE_DIRECTORY "${DESTINATION}")
file(COPY ${files} DESTINATION "${DESTINATION}")
set(wanted)
foreach(file IN LISTS files)
  get_filename_component(name "${file}" NAME)
  list(APPEND wanted "${name}")
endforeach()
file(GLOB present RELATIVE "${DESTINATION}" "${DESTINATION}/*")
foreach(name IN LISTS present)
  if(NOT name IN_LIST wanted)
    file(REMOVE_RECURSE "${DESTINATION}/${name}")
  endif()
endforeach()
