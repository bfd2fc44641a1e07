# One headless library per layer folder from its *.cpp, and one GUI library
# from its gui/*.cpp when there is one (see Layers.cmake for the order).
# Headless libraries link wxBase only, so a GUI call in headless code fails
# to link; every library links the libraries of the layers below it.
set(KX_CORE_TARGETS "" CACHE INTERNAL "")
set(KX_GUI_TARGETS "" CACHE INTERNAL "")

function(kx_build_layers)
  set(below "")
  set(below_gui "")
  foreach(layer ${KX_LAYERS})
    if(layer STREQUAL "app/main")
      continue()  # the program itself, made in the top CMakeLists
    endif()
    kx_layer_target(${layer} target)
    file(GLOB core_src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${layer}/*.cpp)
    if(NOT core_src)
      set(core_src ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
    endif()
    add_library(${target} STATIC ${core_src})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR} ${KX_WX_BASE_INCS})
    target_compile_definitions(${target} PUBLIC ${KX_WX_BASE_DEFS})
    target_compile_options(${target} PUBLIC ${KX_WX_BASE_FLAGS})
    target_link_libraries(${target} PUBLIC ${below} ${KX_WX_BASE_LIBS} PNG::PNG)
    set(below ${target})
    set(KX_CORE_TARGETS ${KX_CORE_TARGETS} ${target} CACHE INTERNAL "")

    file(GLOB gui_src CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${layer}/gui/*.cpp)
    if(gui_src AND KX_BUILD_GUI)
      add_library(${target}_gui STATIC ${gui_src})
      target_include_directories(${target}_gui PUBLIC ${CMAKE_SOURCE_DIR} ${wxWidgets_INCLUDE_DIRS})
      target_compile_definitions(${target}_gui PUBLIC ${wxWidgets_DEFINITIONS})
      target_compile_options(${target}_gui PUBLIC ${wxWidgets_CXX_FLAGS})
      target_link_libraries(${target}_gui PUBLIC ${below_gui} ${target} ${KX_WX_GUI_LIBS})
      set(below_gui ${target}_gui)
      set(KX_GUI_TARGETS ${KX_GUI_TARGETS} ${target}_gui CACHE INTERNAL "")
    endif()
  endforeach()
endfunction()
