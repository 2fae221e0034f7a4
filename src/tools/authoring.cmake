# snippets, texture names, multisell and their windows

# Text-building logic of the authoring tools (QtCore only).
add_library(dravik_tools_core STATIC
  ${CMAKE_CURRENT_LIST_DIR}/snippettext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/texturename.cpp
  ${CMAKE_CURRENT_LIST_DIR}/casefoldedpath.cpp
  ${CMAKE_CURRENT_LIST_DIR}/multisell.cpp
  ${CMAKE_CURRENT_LIST_DIR}/multisellcommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/linktext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clearplacement.cpp)
target_include_directories(dravik_tools_core PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(dravik_tools_core PUBLIC Qt6::Core dravik_text)

# The windows: colour button, image gallery, multisell window, link window.
add_library(dravik_tools_ui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/colourtoolbutton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/colourpalette.cpp
  ${CMAKE_CURRENT_LIST_DIR}/thumbnailmodel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clienttexturemodel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gallerypage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/imagegallery.cpp
  ${CMAKE_CURRENT_LIST_DIR}/multisellwindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/linkwindow.cpp)
target_include_directories(dravik_tools_ui PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(dravik_tools_ui PUBLIC dravik_tools_core dravik_common dravik_dialect dravik_client Qt6::Widgets)
dravik_use_pch(dravik_tools_core core)
dravik_use_pch(dravik_tools_ui widgets)
