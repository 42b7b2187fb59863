a.o: a.c cost$$.h
