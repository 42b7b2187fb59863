/** The class under test. With the property calc.bug set, add is off by one (the failing control). */
public class Calc {
    public static int add(int a, int b) {
        return Boolean.getBoolean("calc.bug") ? a + b + 1 : a + b;
    }

    public static int mul(int a, int b) {
        return a * b;
    }
}
