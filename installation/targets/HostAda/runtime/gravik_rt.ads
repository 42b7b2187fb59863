--  The runtime unit harnesses generated from unit-testing scripts report through: one line per
--  event, fields separated by tabs, in the file GRAVIK_ZUT_RESULTS names (standard output
--  without it), so that the output of the code under test cannot hide a line.
package Gravik_RT is
   procedure Begin_Test (Test : String);
   procedure Check (Test, Name, Expected, Obtained : String; Ok : Boolean);
   --  Fails the test with a reason (an exception it raised).
   procedure Fail (Test, Reason : String);
   procedure End_Test (Test : String);
   --  Sets the exit status: 1 when a check failed.
   procedure Finish;
end Gravik_RT;
