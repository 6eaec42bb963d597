# Hand-laid expected lines of the Banco Real demo batch 2301.
from golden_comum import *

IDENT = X('0501' + '0012345' + 'PG', 20)
CONTA = (53,'00501'),(58,'1'),(59,'000000012345'),(71,'6'),(72,' '),(73,EMP)
lines = [L((1,'356'),(4,'0000'),(8,'0'),(9,B(9)),(18,'2'),(19,CNPJ),(33,IDENT),*CONTA,(103,X('ABN AMRO REAL S.A.',30)),
           (133,B(10)),(143,'1'),(144,'17122026'),(152,'103000'),(158,'000044'),(164,'040'),(167,'00000'),(172,B(20)),
           (192,B(20)),(212,B(29)))]
def HL(n, ts, ff, ver):
    return L((1,'356'),(4,N(n,4)),(8,'1'),(9,'C'),(10,ts),(12,ff),(14,ver),(17,' '),(18,'2'),(19,CNPJ),(33,IDENT),*CONTA,
             (103,B(40)),(143,X('RUA DA CONSOLACAO, 1500',30)),(173,B(5)),(178,B(15)),(193,X('SAO PAULO',20)),
             (213,'01301'),(218,'100'),(221,'SP'),(223,B(18)))
def ab(n, s, seg): return (1,'356'),(4,N(n,4)),(8,'3'),(9,N(s,5)),(14,seg)
def A(n, s, camara, conta, nome, seu, venc, valor):
    return L(*ab(n,s,'A'),(15,'0'),(16,'00'),(18,camara),(21,conta),(44,X(nome,30)),(74,X(seu,20)),(94,venc),
             (102,'BRL'),(105,Z(15)),(120,N(valor,15)),(135,B(20)),(155,Z(8)),(163,Z(15)),(178,B(40)),(218,B(12)),
             (230,'0'),(231,B(10)))
def Bs(n, s, tipo, insc, end, bairro, cidade, cep, cepc, uf, abat='0', desc='0', mora='0', multa='0'):
    return L(*ab(n,s,'B'),(15,B(3)),(18,tipo),(19,insc),(33,X(end,30)),(63,B(5)),(68,B(15)),(83,X(bairro,15)),
             (98,X(cidade,20)),(118,cep),(123,cepc),(126,uf),(128,Z(8)),(136,Z(15)),(151,N(abat,15)),(166,N(desc,15)),
             (181,N(mora,15)),(196,N(multa,15)),(211,B(15)),(226,'0'),(227,B(14)))
def TL(n, qt, soma):
    return L((1,'356'),(4,N(n,4)),(8,'5'),(9,B(9)),(18,N(qt,6)),(24,N(soma,18)),(42,Z(18)),(60,Z(6)),(66,B(165)),
             (231,B(10)))
def Nn(n, seu, valor, info):
    return L(*ab(n,1,'N'),(15,'0'),(16,'00'),(18,X(seu,20)),(38,B(20)),(58,EMP),(88,'21122026'),(96,N(valor,15)),
             (111,info),(231,B(10)))
def J(n, barra, venc, nominal, desc, documento, seu, nosso):
    return L(*ab(n,1,'J'),(15,'0'),(16,'00'),(18,barra),(62,X('TRANSPORTES BOA VIAGEM LTDA',30)),(92,venc),
             (100,N(nominal,15)),(115,N(desc,15)),(130,Z(15)),(145,'21122026'),(153,N(documento,15)),(168,Z(15)),
             (183,X(seu,20)),(203,X(nosso,20)),(223,B(2)),(225,B(6)),(231,B(10)))

# Lote 1: credit in account (01). A title paid three days late with expenses
# 10.00 and fine 2.00 (charges 12.00, the interest not added) and a rebate
# 4.00 with the fixed discount 6.00 on time (discounts 10.00): 512.00 - 12.00
# + 10.00 = 510.00, dated by its due date; and the transfer to the company's
# Itaú account.
lines.append(HL(1,'20','01','030'))
lines.append(A(1,1,'000','341'+'01500'+'1'+'000000023456'+'7'+' ','DISTRIBUIDORA AURORA LTDA','7201','18122026','51000'))
lines.append(Bs(1,2,'2','44555666000181','AVENIDA BRASIL, 250','CENTRO','CAMPINAS','13010','050','SP','400','1000','150','200'))
lines.append(A(1,3,'000','341'+'00912'+'3'+'000000098765'+'1'+' ',EMP,'3301','00000000','100000'))
lines.append(Bs(1,4,'2',CNPJ,'RUA DA CONSOLACAO, 1500','','SAO PAULO','01301','100','SP'))
lines.append(TL(1,6,'151000'))
# Lote 2: DARJ (21) goes as a credit, A and B, in a lote of version 030.
lines.append(HL(2,'20','21','030'))
lines.append(A(2,1,'000','000'+'00000'+' '+'000000000000'+' '+' ','SECRETARIA DA FAZENDA RJ','7202','21122026','53000'))
lines.append(Bs(2,2,'2','42498600000171','ESPLANADA DOS MINISTERIOS','ZONA CIVICO','BRASILIA','70048','900','DF'))
lines.append(TL(2,4,'53000'))
# Lote 3: bills with a bar code (11), the FGTS guide with W.
lines.append(HL(3,'98','11','010'))
lines.append(L(*ab(3,1,'O'),(15,'0'),(16,'00'),(18,'83660000002456700481000012345678926122026172'),
               (62,X('COMPANHIA DE ENERGIA PAULISTA',30)),(92,'21122026'),(100,'21122026'),(108,N('24567',15)),
               (123,X('7205',20)),(143,X('2026120004',20)),(163,B(68)),(231,B(10))))
lines.append(L(*ab(3,2,'O'),(15,'0'),(16,'00'),(18,'85810000001512300651220000000000001234567890'),
               (62,X('CAIXA FGTS',30)),(92,'21122026'),(100,'21122026'),(108,N('15123',15)),
               (123,X('7206',20)),(143,B(20)),(163,B(68)),(231,B(10))))
lines.append(L(*ab(3,3,'W'),(15,'1'),(16,'1'),(17,B(160)),(177,'01'),(179,X('0181',6)),(185,X('1',2)),(187,CNPJ),
               (201,'2026110000012345'),(217,'123456789'),(226,'07'),(228,B(3)),(231,B(10))))
lines.append(TL(3,5,'39690'))
# Lotes 4-7: DARF (the interest alone: no other entities), GPS (the charges as
# other entities), DARF Simples and GARE-SP; revenue codes blank-filled.
lines.append(HL(4,'98','16','010'))
lines.append(Nn(4,'7207','345678',X('0561',6)+'02'+CNPJ+'16'+'30112026'+'12345678901234567'+N('345678',15)
                +N('1250',15)+Z(15)+'21122026'+B(18)))
lines.append(TL(4,3,'345678'))
lines.append(HL(5,'98','17','010'))
lines.append(Nn(5,'7208','120000',X('2100',6)+'01'+CNPJ+'17'+'112026'+N('120000',15)+Z(15)+Z(15)+B(45)))
lines.append(TL(5,3,'120000'))
lines.append(HL(6,'98','18','010'))
lines.append(Nn(6,'7209','81234',X('6106',6)+'02'+CNPJ+'18'+'30112026'+N('15000000',15)+'0000054'+N('81234',15)
                +Z(15)+Z(15)+B(21)))
lines.append(TL(6,3,'81234'))
lines.append(HL(7,'98','22','010'))
lines.append(Nn(7,'7210','189040',X('0462',6)+'02'+CNPJ+'22'+'21122026'+'110042490114'+N('1234567',13)+'112026'
                +N('3',13)+N('189040',15)+Z(14)+Z(14)+' '))
lines.append(TL(7,3,'189040'))
# Lotes 8-10: IPVA (25), licensing (26, "1" in 163) and DPVAT (27): base year,
# RENAVAM, state, municipality, the whole plate and the payment option.
lines.append(HL(8,'98','25','010'))
lines.append(Nn(8,'7211','143210',X('1503',6)+'02'+CNPJ+'25'+'2026'+'001234567'+'SP'+'35503'+'ABC1234'+'1'+' '+B(67)))
lines.append(TL(8,3,'143210'))
lines.append(HL(9,'98','26','010'))
lines.append(Nn(9,'7212','16022',X('2011',6)+'02'+CNPJ+'26'+'2026'+'098765432'+'SP'+'35503'+'XYZ9K88'+'0'+'1'+B(67)))
lines.append(TL(9,3,'16022'))
lines.append(HL(10,'98','27','010'))
lines.append(Nn(10,'7213','6369',X('3001',6)+'02'+CNPJ+'27'+'2026'+'123456789'+'SP'+'35503'+'ABC1234'+'0'+' '+B(67)))
lines.append(TL(10,3,'6369'))
# Lote 11: Banco Real slip (30): J only, the face value in 153-167.
lines.append(HL(11,'98','30','030'))
lines.append(J(11,'35696166700000800000501001234560000000012345','21122026','80000','0','80000','7203','0000000012345'))
lines.append(TL(11,3,'80000'))
# Lote 12: other bank's slip without face value (31): the bar code rebuilt
# (factor 1674); the daily discount 0.50 x 11 days makes the nominal value.
lines.append(HL(12,'98','31','030'))
lines.append(J(12,'23791167400000640000945678901234567890000120','28122026','64550','550','0','7204','45678901234'))
lines.append(TL(12,3,'64550'))
lines.append(L((1,'356'),(4,'9999'),(8,'9'),(9,B(9)),(18,'000012'),(24,'000044'),(30,'000000'),(36,B(205))))
assert len(lines) == 44
grava('real_lote_2301.REM', lines)
