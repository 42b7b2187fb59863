import gravik.runtime.Check;

/** The test class of Calc: each public method named test... is one test (JavaTesting.pl). */
public class CalcTest {
    public void testAdd() {
        Check.equal("add(2, 3)", 5, Calc.add(2, 3));
    }

    public void testMul() {
        Check.equal("mul(4, 2)", 8, Calc.mul(4, 2));
    }
}
