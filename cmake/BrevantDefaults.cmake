# Compile options shared by every target of ours.
function(brevant_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(BREVANT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(BREVANT_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(BREVANT_FUZZ)
    # Coverage for libFuzzer in everything of ours; the fuzz targets link its driver.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined
      -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()
