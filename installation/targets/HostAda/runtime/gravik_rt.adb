with Ada.Command_Line;
with Ada.Environment_Variables;
with Ada.Text_IO;

package body Gravik_RT is
   Tab : constant Character := Character'Val (9);
   Failed : Boolean := False;
   Results : Ada.Text_IO.File_Type;

   procedure Line (Text : String) is
   begin
      Ada.Text_IO.Flush;
      if Ada.Text_IO.Is_Open (Results) then
         Ada.Text_IO.Put_Line (Results, "GRAVIK" & Tab & Text);
         Ada.Text_IO.Flush (Results);
      else
         Ada.Text_IO.Put_Line ("GRAVIK" & Tab & Text);
         Ada.Text_IO.Flush;
      end if;
   end Line;

   function Trim (Image : String) return String is
   begin
      if Image'Length > 0 and then Image (Image'First) = ' ' then
         return Image (Image'First + 1 .. Image'Last);
      end if;
      return Image;
   end Trim;

   procedure Begin_Test (Test : String) is
   begin
      Line ("TEST" & Tab & Test);
   end Begin_Test;

   procedure Check (Test, Name, Expected, Obtained : String; Ok : Boolean) is
   begin
      if Ok then
         Line ("VAR" & Tab & Test & Tab & Name & Tab & Expected & Tab & Trim (Obtained) & Tab & "ok");
      else
         Failed := True;
         Line ("VAR" & Tab & Test & Tab & Name & Tab & Expected & Tab & Trim (Obtained) & Tab & "failed");
      end if;
   end Check;

   procedure Fail (Test, Reason : String) is
      Text : String := Reason;
   begin
      --  One report line: no tab or line end in the reason.
      for I in Text'Range loop
         if Text (I) < ' ' then
            Text (I) := ' ';
         end if;
      end loop;
      Failed := True;
      Line ("FAIL" & Tab & Test & Tab & Text);
   end Fail;

   procedure End_Test (Test : String) is
   begin
      Line ("END" & Tab & Test);
   end End_Test;

   procedure Finish is
   begin
      if Failed then
         Ada.Command_Line.Set_Exit_Status (1);
      end if;
   end Finish;

begin
   if Ada.Environment_Variables.Exists ("GRAVIK_ZUT_RESULTS")
     and then Ada.Environment_Variables.Value ("GRAVIK_ZUT_RESULTS") /= ""
   then
      Ada.Text_IO.Create (Results, Ada.Text_IO.Out_File, Ada.Environment_Variables.Value ("GRAVIK_ZUT_RESULTS"));
   end if;
end Gravik_RT;
