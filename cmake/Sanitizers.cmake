# Applies QUORVEL_SANITIZERS to every target of the build, JUCE's modules included, so that
# instrumented and uninstrumented code never mix in one binary.
if(QUORVEL_SANITIZERS)
    add_compile_options(-fsanitize=${QUORVEL_SANITIZERS} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${QUORVEL_SANITIZERS})

    if(QUORVEL_BUILD_FUZZERS)
        # Coverage for libFuzzer in every object; only the fuzz targets link its main.
        add_compile_options(-fsanitize=fuzzer-no-link)
    endif()
endif()
