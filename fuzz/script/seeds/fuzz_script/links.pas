var T1,T2,T3,T4,T5,T6,T7,T8,T9,T10:double;
begin                                     
R5:=V12*2;
 T1:=V3*2; R7:=T1+V4; 
R8:=V1/V2;
end;                                       
