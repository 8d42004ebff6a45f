begin
  if P = 0 then
  begin
    if PROJET = 'V' then V10 := V11 * 2;
    M := M + '10,';
  end;
  V20 := Round(StrToFloat(T_LARG) * 100);
end.
