# The service's folders include one another in one direction only. Every `#include "<folder>/…"`
# in native/src/<folder> and native/plovex_occt is a tie from the including folder to the included
# one; a tie that the layer list below does not name fails, and so does any pair of folders that
# include each other. Run as `cmake -DNATIVE=<native folder> -P folder_ties.cmake`.
#
# The layers, from the bottom: the kernel interface (plovex_occt) and the document model (model);
# the kernel's bridge (bridge); the form surfaces (form) and the sheet-metal model (sheet); the
# feature replay (rebuild); the updater (updater); the service's jobs, files and replies (lib); the
# assembly service (assembly); the command table (commands); the Linux shell (platform).
cmake_minimum_required(VERSION 3.25)

set(ALLOWED
  "form>model" "form>bridge"
  "sheet>model" "sheet>bridge"
  "rebuild>model" "rebuild>bridge" "rebuild>form" "rebuild>sheet"
  "updater>model"
  "lib>model" "lib>bridge" "lib>rebuild" "lib>updater"
  "assembly>model" "assembly>bridge" "assembly>rebuild" "assembly>lib"
  "commands>model" "commands>rebuild" "commands>lib" "commands>assembly"
  "platform>model" "platform>bridge" "platform>lib" "platform>updater" "platform>commands"
)
# Ties being taken apart elsewhere: reported, not failed.
set(LEAVING ${LEAVING_TIES})

if(NOT NATIVE)
  message(FATAL_ERROR "folder_ties: pass -DNATIVE=<native folder>")
endif()
file(GLOB FOLDERS LIST_DIRECTORIES true "${NATIVE}/src/*")
list(APPEND FOLDERS "${NATIVE}/plovex_occt")

set(NAMES "")
foreach(folder ${FOLDERS})
  if(IS_DIRECTORY "${folder}")
    get_filename_component(name "${folder}" NAME)
    list(APPEND NAMES "${name}")
  endif()
endforeach()

set(TIES "")
foreach(folder ${FOLDERS})
  if(NOT IS_DIRECTORY "${folder}")
    continue()
  endif()
  get_filename_component(from "${folder}" NAME)
  file(GLOB_RECURSE SOURCES "${folder}/*.h" "${folder}/*.cpp" "${folder}/*.hpp")
  foreach(source ${SOURCES})
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[A-Za-z0-9_]+/")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([A-Za-z0-9_]+)/.*" "\\1" to "${line}")
      if(NOT to STREQUAL from AND to IN_LIST NAMES)
        list(APPEND TIES "${from}>${to}")
        file(RELATIVE_PATH where "${NATIVE}" "${source}")
        set(WHERE_${from}_${to} "${where}")
      endif()
    endforeach()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES TIES)

set(FAULTS "")
foreach(tie ${TIES})
  string(REPLACE ">" ";" pair "${tie}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  if("${from}>${to}" IN_LIST LEAVING)
    message(STATUS "folder_ties: ${from} -> ${to} (${WHERE_${from}_${to}}) is being taken apart")
  elseif("${to}>${from}" IN_LIST TIES)
    # each pair once, and not a pair whose other direction is being taken apart
    if(from STRLESS to AND NOT "${to}>${from}" IN_LIST LEAVING)
      list(APPEND FAULTS "${from} and ${to} include each other (${WHERE_${from}_${to}}, ${WHERE_${to}_${from}})")
    endif()
  elseif(NOT tie IN_LIST ALLOWED)
    list(APPEND FAULTS "${from} includes ${to} (${WHERE_${from}_${to}}), which the layer list does not allow")
  endif()
endforeach()

foreach(tie ${LEAVING})
  if(NOT tie IN_LIST TIES)
    message(STATUS "folder_ties: ${tie} is gone; it need no longer be named as leaving")
  endif()
endforeach()

if(FAULTS)
  list(JOIN FAULTS "\n  " text)
  message(FATAL_ERROR "folder ties:\n  ${text}")
endif()
list(LENGTH TIES count)
message(STATUS "folder_ties: ${count} ties, all one way and in the layer list")
