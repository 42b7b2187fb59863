--  A bank account kept as an integer balance (in cents).
package Account is
   function Deposit (Balance, Amount : Integer) return Integer;
   function Withdraw (Balance, Amount : Integer) return Integer;
   function Fee (Amount : Integer; Rate : Natural) return Integer;
   function Is_Overdrawn (Balance : Integer) return Boolean;
   procedure Close (Balance : out Integer);
end Account;
