# tests of the authoring tools
dravik_add_test(test_authoring_core SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_authoringcore.cpp LIBS dravik_tools_core)
dravik_add_test(test_authoring_ui SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_authoringui.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fakeeditorhost.h LIBS dravik_tools_ui dravik_client_writer)
target_compile_definitions(test_authoring_ui PRIVATE DRAVIK_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets/")
