package body Account is
   function Deposit (Balance, Amount : Integer) return Integer is
   begin
      return Balance + Amount;
   end Deposit;

   function Withdraw (Balance, Amount : Integer) return Integer is
   begin
      return Balance - Amount;
   end Withdraw;

   function Fee (Amount : Integer; Rate : Natural) return Integer is
   begin
      return Amount * Rate;
   end Fee;

   function Is_Overdrawn (Balance : Integer) return Boolean is
   begin
      return Balance < 0;
   end Is_Overdrawn;

   procedure Close (Balance : out Integer) is
   begin
      Balance := 0;
   end Close;
end Account;
