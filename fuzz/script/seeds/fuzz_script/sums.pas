begin                                     
R1:=V1+V2;
R2:=S7*V3/2;
end;                                       
