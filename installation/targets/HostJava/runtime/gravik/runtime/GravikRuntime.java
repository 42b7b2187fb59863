package gravik.runtime;

import java.io.FileOutputStream;
import java.io.IOException;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.nio.charset.StandardCharsets;
import java.util.Arrays;

/**
 * Runs the main class of an instrumented Java program and writes its runtime output (see the
 * README beside the package). Usage: {@code java -cp PROGRAM:gravik-rt.jar
 * gravik.runtime.GravikRuntime MAIN_CLASS ARGUMENTS...}, with the output file in the
 * environment variable GRAVIK_ZJT and the tools in GRAVIK_RT_TOOLS.
 */
public final class GravikRuntime {
    private static final int MEMORY = 0x800;

    private static GravikRuntime current;

    private final FileOutputStream out;
    private final int tools;
    private int snapshots;

    private GravikRuntime(FileOutputStream out, int tools) {
        this.out = out;
        this.tools = tools;
    }

    /** Writes one whole line with one write call; the file is opened for appending. */
    private synchronized void record(String line) {
        if (out == null)
            return;
        try {
            out.write((line + "\n").getBytes(StandardCharsets.UTF_8));
        } catch (IOException e) {
            // A record that cannot be written is lost; the program goes on.
        }
    }

    private static String quoted(String text) {
        return "\"" + text.replace("\"", "'") + "\"";
    }

    /** The trace block that describes a class: its source file and its name. */
    private void classBlock(Class<?> type, String event) {
        blockStart(type, event, null);
        record("ED");
    }

    /** The head of a trace block; the method, when given, is the one the block follows. */
    private void blockStart(Class<?> type, String event, String method) {
        Class<?> outer = type;
        while (outer.getEnclosingClass() != null)
            outer = outer.getEnclosingClass();
        String file = outer.getSimpleName() + ".java";
        record("DB " + quoted(event));
        record("SO " + quoted(file));
        record("IN \"File\" " + quoted(file));
        record("IN \"Class\" " + quoted(type.getName()));
        if (method != null)
            record("IN \"Method\" " + quoted(method));
        record("LK 1");
    }

    /** A memory snapshot: heap in use, committed and at most, then the live threads. */
    private synchronized void snapshot(String why) {
        if ((tools & MEMORY) == 0)
            return;
        Runtime r = Runtime.getRuntime();
        long total = r.totalMemory();
        record("PC " + (++snapshots) + " " + quoted(why) + " " + System.currentTimeMillis());
        record("PU " + (total - r.freeMemory()) + " " + total + " " + r.maxMemory());
        record("PG " + Thread.activeCount());
        record("XX");
    }

    private void startSampler(long period) {
        Thread sampler = new Thread(() -> {
            try {
                while (true) {
                    Thread.sleep(period);
                    snapshot("running");
                }
            } catch (InterruptedException e) {
                // The program ends.
            }
        }, "gravik-sampler");
        sampler.setDaemon(true);
        sampler.start();
    }

    private void end() {
        snapshot("end");
        record("YY");
        try {
            if (out != null)
                out.close();
        } catch (IOException e) {
            // Nothing more to write.
        }
    }

    private static int integer(String text, int otherwise) {
        try {
            return text == null ? otherwise : Integer.decode(text.trim());
        } catch (NumberFormatException e) {
            return otherwise;
        }
    }

    /**
     * The runtime of this process: the output file of GRAVIK_ZJT when a tool of
     * GRAVIK_RT_TOOLS is on, the trace block of the main class (when given), the first
     * snapshot, the sampler and the shutdown hook that writes the end of the output.
     */
    static synchronized GravikRuntime open(Class<?> mainClass) {
        if (current != null)
            return current;
        String path = System.getenv("GRAVIK_ZJT");
        int tools = integer(System.getenv("GRAVIK_RT_TOOLS"), 0);
        FileOutputStream out = null;
        if (path != null && !path.isEmpty() && tools != 0) {
            try {
                out = new FileOutputStream(path, true);
            } catch (IOException e) {
                System.err.println("gravik runtime: cannot write " + path + ": " + e.getMessage());
            }
        }
        current = new GravikRuntime(out, tools);
        if (mainClass != null)
            current.classBlock(mainClass, "main");
        current.snapshot("start");
        Runtime.getRuntime().addShutdownHook(new Thread(current::end, "gravik-end"));
        current.startSampler(Math.max(10, integer(System.getenv("GRAVIK_RT_PERIOD"), 200)));
        return current;
    }

    /** Opens the trace block of a test method: it ends with {@link #testEnded} when the test ends. */
    void testStarted(Class<?> type, String method) {
        blockStart(type, "test", method);
    }

    void testEnded() {
        record("ED");
    }

    public static void main(String[] args) throws Throwable {
        if (args.length < 1) {
            System.err.println("usage: gravik.runtime.GravikRuntime MAIN_CLASS [ARGUMENTS...]");
            System.exit(2);
        }
        Class<?> mainClass;
        try {
            mainClass = Class.forName(args[0]);
        } catch (ClassNotFoundException e) {
            System.err.println("gravik runtime: no class " + args[0]);
            System.exit(1);
            return;
        }
        Method main = mainClass.getMethod("main", String[].class);
        open(mainClass);
        try {
            main.invoke(null, (Object) Arrays.copyOfRange(args, 1, args.length));
        } catch (InvocationTargetException e) {
            throw e.getCause();
        }
    }
}
