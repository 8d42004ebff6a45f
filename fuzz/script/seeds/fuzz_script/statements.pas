var i: integer; s: string; b: boolean;
const K = 3; N: double = 1.5;
begin
  for i := 1 to K do s := s + IntToStr(i) + #13#10;
  while i > 0 do begin Dec(i); if Odd(i) then continue; if i < 1 then break; end;
  repeat Inc(i, 2) until i >= 10;
  case i of 1..5: X := 'a'; 10, 11: X := 'b' else X := 'c' end;
  b := (i in [2, 4..12]) and not (s = '') or (i xor 3 > 0);
  X := Copy(s, 2, 3) + UpperCase(Trim('  x  ')) + FormatFloat('#,##0.00;(0.00)', -1234.5);
  X := Pos('2', s) *  shl 2 div 3 mod 7 - Length(X);
  if b then exit;
end.
