riravu_add_test(areavolume_test SOURCES areavolume_test.cpp COMMA)
