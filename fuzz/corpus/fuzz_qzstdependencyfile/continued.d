/o/a.o: /s/a.c \
 /s/a.h \
 /s/my\ b.h

/s/a.h:
