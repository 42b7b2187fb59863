package gravik.runtime;

import java.io.FileOutputStream;
import java.io.IOException;
import java.io.PrintStream;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;

/**
 * Runs the test methods of Java test classes. Usage: {@code java -cp CLASSPATH:gravik-rt.jar
 * gravik.runtime.GravikTestRunner CLASS...}. A test method is a public method without
 * parameters whose name starts with "test"; each runs on a new object of its class (public
 * constructor without parameters), in the order of the names. A test fails when it throws.
 *
 * <p>Each line of the report starts with "GRAVIK", fields separated by tabs: TEST name, FAIL
 * name reason, END name, the name being CLASS.METHOD; the report goes to the file GRAVIK_ZUT_RESULTS
 * names (standard output without it), so that the output of the tests cannot hide a line. A test
 * that ends the process (a crash, System.exit) has no END line. With GRAVIK_ZJT and GRAVIK_RT_TOOLS set, each test gets its
 * trace block in the runtime output, open while the test runs (see the README beside the
 * package).
 */
public final class GravikTestRunner {
    private GravikTestRunner() {}

    private static PrintStream report = System.out;

    private static String field(String text) {
        return text == null ? "" : text.replace('\t', ' ').replace('\n', ' ').replace('\r', ' ');
    }

    private static void line(String... fields) {
        System.out.flush();
        report.println("GRAVIK\t" + String.join("\t", fields));
        report.flush();
    }

    private static String reason(Throwable t) {
        if (t instanceof AssertionError)
            return t.getMessage() == null ? "assertion failed" : t.getMessage();
        return "exception: " + t.getClass().getName() + (t.getMessage() == null ? "" : ": " + t.getMessage());
    }

    static List<Method> testMethods(Class<?> type) {
        List<Method> methods = new ArrayList<>();
        for (Method m : type.getMethods())
            if (m.getName().startsWith("test") && m.getParameterCount() == 0 && !Modifier.isStatic(m.getModifiers()))
                methods.add(m);
        methods.sort(Comparator.comparing(Method::getName));
        return methods;
    }

    private static void runTest(GravikRuntime runtime, Class<?> type, Method method) {
        String name = type.getName() + "." + method.getName();
        line("TEST", name);
        runtime.testStarted(type, method.getName());
        try {
            Object test = type.getConstructor().newInstance();
            method.invoke(test);
        } catch (InvocationTargetException e) {
            line("FAIL", name, field(reason(e.getCause())));
        } catch (ReflectiveOperationException | RuntimeException e) {
            line("FAIL", name, field("cannot run the test: " + reason(e)));
        } catch (Throwable t) {
            line("FAIL", name, field(reason(t)));
        }
        runtime.testEnded();
        line("END", name);
    }

    public static void main(String[] args) {
        String results = System.getenv("GRAVIK_ZUT_RESULTS");
        if (results != null && !results.isEmpty()) {
            try {
                report = new PrintStream(new FileOutputStream(results), false, "UTF-8");
            } catch (IOException e) {
                System.err.println("gravik runner: cannot write " + results + ": " + e.getMessage());
                System.exit(2);
            }
        }
        GravikRuntime runtime = GravikRuntime.open(null);
        int status = 0;
        for (String className : args) {
            Class<?> type;
            try {
                type = Class.forName(className);
            } catch (ClassNotFoundException | LinkageError e) {
                line("TEST", className);
                line("FAIL", className, field("cannot load the class: " + e));
                line("END", className);
                status = 1;
                continue;
            }
            List<Method> methods = testMethods(type);
            if (methods.isEmpty())
                continue;
            for (Method m : methods)
                runTest(runtime, type, m);
        }
        System.exit(status);
    }
}
