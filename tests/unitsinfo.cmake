# The units settings model: the base and its two concrete kinds.
riravu_add_test(unitsinfo_test SOURCES unitsinfo_test.cpp)
riravu_add_test(lengthinfo_test SOURCES lengthinfo_test.cpp)
riravu_add_test(angleinfo_test SOURCES angleinfo_test.cpp)
