package gravik.runtime;

import java.util.Objects;

/** Checks of Java test methods: a broken check throws an AssertionError that names it. */
public final class Check {
    private Check() {}

    public static void isTrue(String what, boolean condition) {
        if (!condition)
            throw new AssertionError(what + " is false");
    }

    public static void equal(String what, Object expected, Object obtained) {
        if (!Objects.equals(expected, obtained))
            throw new AssertionError(what + " expected " + expected + ", obtained " + obtained);
    }

    public static void equal(String what, long expected, long obtained) {
        if (expected != obtained)
            throw new AssertionError(what + " expected " + expected + ", obtained " + obtained);
    }

    public static void equal(String what, double expected, double obtained, double tolerance) {
        if (Math.abs(expected - obtained) > tolerance)
            throw new AssertionError(what + " expected " + expected + ", obtained " + obtained);
    }
}
