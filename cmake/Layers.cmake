# The layers of KELVRIX, lowest first. This list is the one place that names
# their order: the build makes one library per layer from it (and one GUI
# library per layer with a gui/ folder), each linking only the layers below,
# and the layer check holds every source file to it.
#
#   platform     our layers in place of the platform services
#   app/base     text and scanning utilities, line reader, matrix, colours,
#                locale, program folder, the user seam, alerts, program state,
#                the dialog framework (gui/)
#   model        structure records, space-group engine, cell math
#   formats      readers, writers, the own data file, import/export dialogs
#   app          the shell: start-up, defaults, settings archive, start window,
#                document commands
#   output       graphics output settings and writers, printing
#   transform    cell transformation, bonds, layers
#   diffraction  powder and precession patterns and their windows
#   mainwin      the main window and its commands
#   app/main     the program's entry point
set(KX_LAYERS platform app/base model formats app output transform diffraction mainwin app/main)

# The library name of a layer folder: kx_ and the folder with '/' as '_'.
function(kx_layer_target layer out)
  string(REPLACE "/" "_" name "${layer}")
  set(${out} kx_${name} PARENT_SCOPE)
endfunction()

# The layer of a path relative to the top (a source file, or the path of an
# include): the longest layer folder it lies in, or "" for none. Sets
# <out>_INDEX to the layer's place in KX_LAYERS and <out>_GUI to whether the
# path lies in the layer's gui/ folder.
function(kx_layer_of path out)
  set(best "")
  set(best_index -1)
  set(index 0)
  foreach(layer ${KX_LAYERS})
    string(LENGTH "${layer}/" len)
    string(SUBSTRING "${path}" 0 ${len} head)
    if(head STREQUAL "${layer}/")
      string(LENGTH "${best}" best_len)
      if(len GREATER best_len)
        set(best "${layer}")
        set(best_index ${index})
      endif()
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  set(gui FALSE)
  if(best)
    string(LENGTH "${best}/" len)
    string(SUBSTRING "${path}" ${len} -1 rest)
    if(rest MATCHES "^gui/" OR best STREQUAL "app/main")
      set(gui TRUE)  # the program's entry point is GUI code as a whole
    endif()
  endif()
  set(${out} "${best}" PARENT_SCOPE)
  set(${out}_INDEX ${best_index} PARENT_SCOPE)
  set(${out}_GUI ${gui} PARENT_SCOPE)
endfunction()

# Checks every .h and .cpp of the layer folders under <root>: a file may
# include headers of its own layer and of the layers below, and a headless
# file no header of a gui/ folder. Returns the list of offences in <out>.
function(kx_check_includes root out)
  set(offences "")
  foreach(layer ${KX_LAYERS})
    file(GLOB files RELATIVE "${root}" "${root}/${layer}/*.h" "${root}/${layer}/*.cpp"
         "${root}/${layer}/gui/*.h" "${root}/${layer}/gui/*.cpp")
    foreach(f ${files})
      kx_layer_of("${f}" own)
      if(NOT own STREQUAL layer)
        continue()  # a file of a deeper layer folder is checked with that layer
      endif()
      file(STRINGS "${root}/${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
      foreach(line ${lines})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" inc "${line}")
        kx_layer_of("${inc}" dep)
        if(NOT dep)
          continue()
        endif()
        if(dep_INDEX GREATER own_INDEX)
          list(APPEND offences "${f}: includes ${inc} of the higher layer ${dep}")
        elseif(dep_GUI AND NOT own_GUI)
          list(APPEND offences "${f}: headless code includes the GUI header ${inc}")
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(${out} "${offences}" PARENT_SCOPE)
endfunction()

# Checks that each library links only libraries of lower layers (the own
# core library, for a GUI library): two layers can never link each other.
function(kx_check_links)
  set(index 0)
  foreach(layer ${KX_LAYERS})
    kx_layer_target(${layer} target)
    foreach(t ${target} ${target}_gui)
      if(NOT TARGET ${t})
        continue()
      endif()
      get_target_property(libs ${t} LINK_LIBRARIES)
      foreach(lib ${libs})
        set(lib_index 0)
        foreach(other ${KX_LAYERS})
          kx_layer_target(${other} other_target)
          if(lib STREQUAL other_target OR lib STREQUAL "${other_target}_gui")
            if(lib_index GREATER index OR (lib_index EQUAL index AND NOT t STREQUAL "${target}_gui"))
              message(FATAL_ERROR "Layer check: ${t} links ${lib}, a library of its own or a higher layer")
            endif()
            if(lib STREQUAL "${other_target}_gui" AND NOT t MATCHES "_gui$")
              message(FATAL_ERROR "Layer check: the headless ${t} links the GUI library ${lib}")
            endif()
          endif()
          math(EXPR lib_index "${lib_index} + 1")
        endforeach()
      endforeach()
    endforeach()
    math(EXPR index "${index} + 1")
  endforeach()
endfunction()

# Script mode: cmake -DKX_ROOT=<top> -P cmake/Layers.cmake runs the include
# check over the tree at <top> and fails on the first offence listed.
if(CMAKE_SCRIPT_MODE_FILE AND CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT KX_ROOT)
    message(FATAL_ERROR "usage: cmake -DKX_ROOT=<source folder> -P Layers.cmake")
  endif()
  kx_check_includes("${KX_ROOT}" offences)
  if(offences)
    string(REPLACE ";" "\n  " text "${offences}")
    message(FATAL_ERROR "Layer check failed:\n  ${text}")
  endif()
  message(STATUS "Layer check passed")
endif()
