# Hand-laid expected lines of the Itaú demo batch 1001, field by field.
from golden_comum import *
lines = []
lines.append(L((1,'341'),(4,'0000'),(8,'0'),(9,B(6)),(15,'080'),(18,'2'),(19,CNPJ),(33,B(20)),(53,'00912'),(58,' '),
    (59,'000000045678'),(71,' '),(72,'9'),(73,EMP),(103,X('BANCO ITAU SA',30)),(133,B(10)),(143,'1'),(144,'17122026'),
    (152,'103000'),(158,Z(9)),(167,Z(5)),(172,B(69))))
def HL(n, ts, ff):
    return L((1,'341'),(4,N(str(n),4)),(8,'1'),(9,'C'),(10,ts),(12,ff),(14,'040'),(17,' '),(18,'2'),(19,CNPJ),(33,B(20)),
        (53,'00912'),(58,' '),(59,'000000045678'),(71,' '),(72,'9'),(73,EMP),(103,B(40)),(143,X('RUA DA CONSOLACAO, 1500',30)),
        (173,'00000'),(178,B(15)),(193,X('SAO PAULO',20)),(213,'01301'),(218,'100'),(221,'SP'),(223,B(18)))
def A(n, s, camara, conta, nome, seu, ispb, forma, valor, insc):
    return L((1,'341'),(4,N(str(n),4)),(8,'3'),(9,N(str(s),5)),(14,'A'),(15,'000'),(18,camara),(21,conta),(44,X(nome,30)),
        (74,X(seu,20)),(94,'21122026'),(102,'009'),(105,ispb),(113,forma),(115,Z(5)),(120,N(valor,15)),(135,B(20)),
        (155,Z(8)),(163,Z(15)),(178,B(20)),(198,Z(6)),(204,insc),(218,B(12)),(230,'0'),(231,B(10)))
def Bp(n, s, chave, tipo, insc, end, bairro, cidade, cep, uf, email):
    return L((1,'341'),(4,N(str(n),4)),(8,'3'),(9,N(str(s),5)),(14,'B'),(15,X(chave,3)),(18,tipo),(19,insc),(33,X(end,30)),
        (63,B(20)),(83,X(bairro,15)),(98,X(cidade,20)),(118,cep),(126,uf),(128,X(email,100)),(228,B(3)),(231,B(10)))
def TL(n, qt, soma):
    return L((1,'341'),(4,N(str(n),4)),(8,'5'),(9,B(9)),(18,N(str(qt),6)),(24,N(soma,18)),(42,Z(18)),(60,B(171)),(231,B(10)))
def TLtrib(n, qt, soma, outras, enc):
    return L((1,'341'),(4,N(str(n),4)),(8,'5'),(9,B(9)),(18,N(str(qt),6)),(24,N(soma,14)),(38,N(outras,14)),(52,N(enc,14)),
        (66,N(soma,14)),(80,B(151)),(231,B(10)))
def J(n, s, barra, nome, venc, valor, desc, encargos, seu):
    return L((1,'341'),(4,N(str(n),4)),(8,'3'),(9,N(str(s),5)),(14,'J'),(15,'000'),(18,barra),(62,X(nome,30)),(92,venc),
        (100,N(valor,15)),(115,N(desc,15)),(130,N(encargos,15)),(145,'21122026'),(153,N(valor,15)),(168,Z(15)),
        (183,X(seu,20)),(203,B(28)),(231,B(10)))
def J52(n, s, pag, fav, rest):
    return L((1,'341'),(4,N(str(n),4)),(8,'3'),(9,N(str(s),5)),(14,'J'),(15,'000'),(18,'52'),(20,pag),(76,fav),(132,rest))
PAGADOR = '2' + '011222333000181' + X('VALTRINO ALIMENTOS SAO PAULO LTDA', 40)
SEM_SACADOR = '2' + Z(15) + B(40) + B(53)
AURORA_B = ('2','44555666000181','AVENIDA BRASIL, 250','CENTRO','CAMPINAS','13010050','SP','FINANCEIRO@AURORA.EXAMPLE.COM')
BOA_B = ('2','77888999000181','RODOVIA ANHANGUERA KM 25','JARAGUA','SAO PAULO','05145000','SP','CONTAS@BOAVIAGEM.EXAMPLE.COM')
def Btrib(n, s):
    return L((1,'341'),(4,N(str(n),4)),(8,'3'),(9,N(str(s),5)),(14,'B'),(15,B(18)),(33,X('ESPLANADA DOS MINISTERIOS',30)),
        (63,B(20)),(83,X('ZONA CIVICO',15)),(98,X('BRASILIA',20)),(118,'70048900'),(126,'DF'),(128,B(11)),(139,B(14)),
        (153,B(14)),(167,B(74)))
def Nfim(n, s, dados, seu):
    return L((1,'341'),(4,N(str(n),4)),(8,'3'),(9,N(str(s),5)),(14,'N'),(15,'000'),(18,dados),(166,EMP),(196,X(seu,20)),
        (216,B(15)),(231,B(10)))

# Lote 1: credit in an Itaú account (form 01).
lines.append(HL(1,'20','01'))
lines.append(A(1,1,'000','341'+'0'+'1500'+' '+'0000000'+'23456'+' '+'7','DISTRIBUIDORA AURORA LTDA','1001','00000000','00','150000','44555666000181'))
lines.append(Bp(1,2,'',*AURORA_B))
lines.append(TL(1,4,'150000'))
# Lote 2: transfer to the company's other Itaú account (form 06).
lines.append(HL(2,'20','06'))
lines.append(A(2,1,'000','341'+'0'+'0912'+' '+'0000000'+'98765'+' '+'1',EMP,'3001','00000000','00','500000',CNPJ))
lines.append(Bp(2,2,'','2',CNPJ,'RUA DA CONSOLACAO, 1500','','SAO PAULO','01301100','SP',''))
lines.append(TL(2,4,'500000'))
# Lote 3: Itaú slip paid late (form 30): 100.00 - fine 10.00 + rebate 5.00.
lines.append(HL(3,'20','30'))
lines.append(J(3,1,'34192166400000100001570012345678091234500000','DISTRIBUIDORA AURORA LTDA','18122026','9500','500','1000','1005'))
lines.append(J52(3,2,PAGADOR,'2'+'044555666000181'+X('DISTRIBUIDORA AURORA LTDA',40),SEM_SACADOR))
lines.append(Bp(3,3,'',*AURORA_B))
lines.append(TL(3,5,'9500'))
# Lote 4: other bank's slip with a discount (form 31): 980.00 + 20.00, drawer.
lines.append(HL(4,'20','31'))
lines.append(J(4,1,'23791166700001000000912345678901234567001230','TRANSPORTES BOA VIAGEM LTDA','21122026','100000','2000','0','1006'))
lines.append(J52(4,2,PAGADOR,'2'+'077888999000181'+X('TRANSPORTES BOA VIAGEM LTDA',40),'1'+'000012345678909'+X('JOAO DA SILVA ACOUGUE',40)+B(53)))
lines.append(Bp(4,3,'',*BOA_B))
lines.append(TL(4,5,'100000'))
# Lote 5: TED to another bank (form 41).
lines.append(HL(5,'20','41'))
lines.append(A(5,1,'000','237'+'03381'+' '+'000000012345'+' '+'6','TRANSPORTES BOA VIAGEM LTDA','1002','00000000','00','230045','77888999000181'))
lines.append(Bp(5,2,'',*BOA_B))
lines.append(TL(5,4,'230045'))
# Lote 6: PIX transfer by key (form 45).
lines.append(HL(6,'20','45'))
lines.append(A(6,1,'009',B(23),'JOAO DA SILVA ACOUGUE','1003','00000000','04','35000','00012345678909'))
lines.append(Bp(6,2,'02','1','00012345678909','RUA DAS FLORES, 12','VILA NOVA','JUNDIAI','13201000','SP','JOAO.SILVA@EXAMPLE.COM'))
lines.append(TL(6,4,'35000'))
# Lote 7: PIX QR code (form 47): A, B, J with a zero bar code, J-52 with the code and key.
QR = '00020126360014br.gov.bcb.pix0114+5515999990000520400005303986540589.905802BR'
lines.append(HL(7,'20','47'))
lines.append(A(7,1,'000','033'+'00101'+' '+'000000300123'+' '+'4','MARIA OLIVEIRA','1004','90400888','04','8990','00098765432100'))
lines.append(Bp(7,2,'','1','00098765432100','RUA NOVE, 9','CENTRO','SOROCABA','18010000','SP','MARIA@EXAMPLE.COM'))
lines.append(J(7,3,Z(44),'MARIA OLIVEIRA','21122026','8990','0','0','1004'))
lines.append(J52(7,4,'2'+Z(15)+B(40),'1'+'000098765432100'+X('MARIA OLIVEIRA',40),X(QR,77)+'123e4567-e12b-12d1-a456-42665544'))
lines.append(TL(7,6,'8990'))
# Lote 8: utility bill (form 13), segment O.
lines.append(HL(8,'22','13'))
lines.append(L((1,'341'),(4,'0008'),(8,'3'),(9,'00001'),(14,'O'),(15,'000'),(18,'836600000027456700481009001234567897261220261729'),
    (66,X('Companhia de Energia Paulista',30)),(96,'21122026'),(104,'REA'),(107,N('24567',15)),(122,N('24567',15)),(137,'21122026'),
    (145,Z(15)),(160,B(15)),(175,X('1007',20)),(195,B(36)),(231,B(10))))
lines.append(L((1,'341'),(4,'0008'),(8,'5'),(9,B(9)),(18,'000003'),(24,N('24567',18)),(42,N('24567',15)),(57,B(174)),(231,B(10))))
# Lote 9: DARF (form 16).
lines.append(HL(9,'22','16'))
lines.append(Nfim(9,1,'02'+'0561'+'2'+CNPJ+'30112026'+'12345678901234567'+N('345678',14)+Z(14)+Z(14)+N('345678',14)+'21122026'+'21122026'+B(30),'1009'))
lines.append(Btrib(9,2))
lines.append(TLtrib(9,4,'345678','0','0'))
# Lote 10: GPS (form 17).
lines.append(HL(10,'22','17'))
lines.append(Nfim(10,1,'01'+'2100'+'112026'+CNPJ+N('120000',14)+Z(14)+Z(14)+N('120000',14)+'21122026'+B(8)+B(50),'1008'))
lines.append(Btrib(10,2))
lines.append(TLtrib(10,4,'120000','120000','0'))
# Lote 11: DARF Simples (form 18): 812.34 of 150,000.00 is 0.54%.
lines.append(HL(11,'22','18'))
lines.append(Nfim(11,1,'03'+'6106'+'2'+CNPJ+'30112026'+'015000000'+'0054'+B(4)+N('81234',14)+Z(14)+Z(14)+N('81234',14)+'21122026'+'21122026'+B(30),'1010'))
lines.append(Btrib(11,2))
lines.append(TLtrib(11,4,'81234','0','0'))
lines.append(L((1,'341'),(4,'9999'),(8,'9'),(9,B(9)),(18,'000011'),(24,'000049'),(30,B(211))))
assert len(lines) == 49
grava('itau_lote_1001.REM', lines)
