auto s = R"d(raw ) "d" )d"; u8"x" L'a' 1'000 0x1p-3 .5e+2 a->*b <=> c >>>= d
/* c */
