# tavoro_manifest_keys(TARGET KEYS): compiles into TARGET the definition of manifestKeys with KEYS.
function(tavoro_manifest_keys target keys)
  set(MANIFEST_KEYS "${keys}")
  set(source ${CMAKE_BINARY_DIR}/generated/manifest_keys/${target}.cpp)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/manifest_keys.cpp.in ${source} @ONLY)
  target_sources(${target} PRIVATE ${source})
endfunction()
