with Ada.Command_Line;
with Ada.Text_IO;

package body Gravik_RT is
   Tab : constant Character := Character'Val (9);
   Failed : Boolean := False;

   procedure Line (Text : String) is
   begin
      Ada.Text_IO.Put_Line ("GRAVIK" & Tab & Text);
      Ada.Text_IO.Flush;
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
end Gravik_RT;
