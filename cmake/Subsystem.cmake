# kx_subsystem(name deps): builds kx_<name> from <name>/*.cpp (no GUI headers)
# and, when <name>/gui holds sources, kx_<name>_gui from <name>/gui/*.cpp.
set(KX_CORE_TARGETS "" CACHE INTERNAL "")
set(KX_GUI_TARGETS "" CACHE INTERNAL "")

function(kx_subsystem name deps)
  file(GLOB core_src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${name}/*.cpp)
  if(NOT core_src)
    set(core_src ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(kx_${name} STATIC ${core_src})
  target_include_directories(kx_${name} PUBLIC ${CMAKE_SOURCE_DIR} ${KX_WX_BASE_INCS})
  target_compile_definitions(kx_${name} PUBLIC ${KX_WX_BASE_DEFS})
  target_compile_options(kx_${name} PUBLIC ${KX_WX_BASE_FLAGS})
  target_link_libraries(kx_${name} PUBLIC ${deps} ${KX_WX_BASE_LIBS} PNG::PNG)
  set(KX_CORE_TARGETS ${KX_CORE_TARGETS} kx_${name} CACHE INTERNAL "")

  file(GLOB gui_src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${name}/gui/*.cpp)
  if(gui_src AND KX_BUILD_GUI)
    add_library(kx_${name}_gui STATIC ${gui_src})
    target_include_directories(kx_${name}_gui PUBLIC ${CMAKE_SOURCE_DIR} ${wxWidgets_INCLUDE_DIRS})
    target_compile_definitions(kx_${name}_gui PUBLIC ${wxWidgets_DEFINITIONS})
    target_compile_options(kx_${name}_gui PUBLIC ${wxWidgets_CXX_FLAGS})
    set(KX_GUI_TARGETS ${KX_GUI_TARGETS} kx_${name}_gui CACHE INTERNAL "")
  endif()
endfunction()

# The GUI libraries call one another (the start window opens the main window,
# the main window runs the start window's commands), so each links against all.
function(kx_link_gui_libraries)
  list(LENGTH KX_GUI_TARGETS count)
  foreach(t ${KX_GUI_TARGETS})
    # The cycle is repeated on the link line often enough for every library
    # to find what the others need.
    set_property(TARGET ${t} PROPERTY LINK_INTERFACE_MULTIPLICITY ${count})
    target_link_libraries(${t} PUBLIC ${KX_CORE_TARGETS} ${KX_WX_GUI_LIBS})
    foreach(o ${KX_GUI_TARGETS})
      if(NOT o STREQUAL t)
        target_link_libraries(${t} PUBLIC ${o})
      endif()
    endforeach()
  endforeach()
endfunction()
