# Read by ctest after the tests gtest discovered: the longest of them get a
# cost, so that a fresh build (with no timings of its own yet) starts them
# first. (A parameterised test's name ends in its parameter's description.)
foreach(damage SplashAnimation Catalogue Font EveryButton)
  set_tests_properties(
    "Missing/DamagedAssets.TheRoundPlaysThrough/${damage}  # GetParam() = ${damage}"
    PROPERTIES COST 300)
endforeach()
