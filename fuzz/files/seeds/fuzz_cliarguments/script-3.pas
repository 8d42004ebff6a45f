var i;
begin
  V1 := 2;
  for i := 1 to 10 do V2 := V2 + i * V1;
  R3 := V2 / 4;
end.
