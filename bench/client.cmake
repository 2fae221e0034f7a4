# Opening a texture package against reading and un-XORing its bytes;
# decoding textures against loading the same pictures from PNG bytes. The
# packages are made by the tests' writer.
if(TARGET dravik_client_writer)
  dravik_add_bench(bench_client SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_client.cpp
                   LIBS dravik_client dravik_client_writer)
endif()
